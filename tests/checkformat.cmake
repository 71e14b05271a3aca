# Checks that the sources follow the repository's .clang-format; fails naming each file that does
# not. Run by CTest as: cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<repository> -P checkformat.cmake
# The files are listed when the test runs, so new ones are checked without configuring again.
set(sources)
foreach(folder store lottery ui adddialog mainwindow shell tests bench fuzz)
    file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
endforeach()
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Files above are not formatted: run clang-format -i on them.")
endif()
