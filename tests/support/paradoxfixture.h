#pragma once

// Paradox tables as the old program wrote them, made with pxlib, for the tests of the migration
// to SQLite. Link with the store, which links pxlib.

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdio>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace paradoxfixture {

using Row = QByteArrayList; // raw field bytes, GBK

struct Field
{
    const char *name;
    int width;
};
inline const QList<Field> DrawFields = {{"BH", 5}, {"H1", 2}, {"H2", 2}, {"H3", 2},
                                        {"H4", 2}, {"H5", 2}, {"H6", 2}, {"H7", 2}};

inline void silent(pxdoc_t *, int, const char *, void *)
{
}

// Writes a Paradox table with pxlib, each field's bytes as given (NUL-padded by the record).
inline bool writeParadoxTable(const QString &path, const QList<Row> &rows,
                              const QList<Field> &fields = DrawFields)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "w+");
    if (!file)
        return false;
    pxdoc_t *doc = PX_new2(silent, nullptr, nullptr, nullptr);
    auto *fieldList = static_cast<pxfield_t *>(
        doc->malloc(doc, sizeof(pxfield_t) * std::size_t(fields.size()), "fields"));
    int recordSize = 0;
    for (int i = 0; i < fields.size(); ++i) {
        fieldList[i].px_fname = PX_strdup(doc, fields[i].name);
        fieldList[i].px_ftype = pxfAlpha;
        fieldList[i].px_flen = fields[i].width;
        fieldList[i].px_fdc = 0;
        recordSize += fields[i].width;
    }
    bool ok = PX_create_fp(doc, fieldList, int(fields.size()), file, pxfFileTypIndexDB) == 0;
    for (const Row &row : rows) {
        QByteArray record(recordSize, '\0');
        int offset = 0;
        for (int i = 0; i < fields.size(); ++i) {
            std::memcpy(record.data() + offset, row.value(i).constData(),
                        std::size_t(qMin(row.value(i).size(), fields[i].width)));
            offset += fields[i].width;
        }
        ok = ok && PX_put_record(doc, record.data()) >= 0;
    }
    PX_delete(doc);
    std::fclose(file);
    return ok;
}

// Periods 07001.. with balls derived from the number.
inline QList<Row> numberedRows(int count)
{
    QList<Row> rows;
    for (int n = 1; n <= count; ++n) {
        Row row{QByteArray::number(7000 + n).rightJustified(5, '0')};
        for (int i = 0; i < 7; ++i)
            row << QByteArray::number((n + i * 4) % 16 + 1);
        rows << row;
    }
    return rows;
}

// Every file of the folder with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), file.readAll());
    }
    return files;
}

} // namespace paradoxfixture
