#pragma once

#include <string>

// A new table file built beside its final place under the name "<final path>.new" and put there
// by one rename, so that the final name shows a whole table or nothing, wherever the program is
// cut off. A file of that name left by an earlier run that was cut off is removed before
// starting again, unless another process is building it now: the builder holds a lock on it
// from creation until it is placed. Private to the store.
class NewTableFile
{
public:
    // What to do when another process is building the file now.
    enum class WhenBuilding { Refuse, Wait };

    // Claims the name and gives the file the empty table DATA. Another process building it now
    // is waited for (a few seconds at most) when asked: it may have put its table in place by
    // then. Throws StoreError naming the final path.
    explicit NewTableFile(const std::string &finalPath,
                          WhenBuilding whenBuilding = WhenBuilding::Refuse);
    // The same for another file of ours: schema is the SQL that makes its empty tables.
    NewTableFile(const std::string &finalPath, const std::string &schema,
                 WhenBuilding whenBuilding = WhenBuilding::Refuse);
    // Removes what is at the temporary name unless the file was placed.
    ~NewTableFile();
    NewTableFile(const NewTableFile &) = delete;
    NewTableFile &operator=(const NewTableFile &) = delete;

    const std::string &path() const { return m_path; }

    // Flushes the file's bytes to disk; done before it is put in place.
    void sync();
    // Renames it to the final path, which must be free, removing a journal left there without
    // its table; false (with errno) when the path is taken.
    bool placeNoReplace();
    // Swaps it with the file at the final path in one step; false (with errno) when the file
    // system cannot. The file that was there is then at path().
    bool exchangeWithFinal();
    // The file was put in place by the caller: the destructor leaves the names alone.
    void placed() { m_placed = true; }

private:
    void claim(WhenBuilding whenBuilding);
    void createSchema();

    std::string m_finalPath;
    std::string m_schema;
    std::string m_path;
    int m_lock = -1;
    bool m_placed = false;
};
