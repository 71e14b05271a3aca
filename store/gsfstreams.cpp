// pxlib's file layer can read and write through libgsf streams besides plain files, and so refers
// to four of libgsf's functions. The old table is only ever read from a plain file (PX_open_fp),
// so these never run; they stand in for libgsf so that the program does not load it, and the
// dozen libraries it brings with it (GIO, libxml2, ...), at every start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {

const unsigned char *gsf_input_read(void *, std::size_t, unsigned char *)
{
    std::abort();
}

int gsf_input_seek(void *, std::int64_t, int)
{
    std::abort();
}

std::int64_t gsf_input_tell(void *)
{
    std::abort();
}

int gsf_output_write(void *, std::size_t, const unsigned char *)
{
    std::abort();
}
}
