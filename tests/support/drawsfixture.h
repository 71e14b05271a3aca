#pragma once

#include "drawtable.h"

#include <QStringList>
#include <QTemporaryDir>

// A table open on a DATA.db of its own in a temporary folder, holding draws written as
// "BH|H1|H2|H3|H4|H5|H6|H7"; the first draw is current. A test starts with QVERIFY(fixture.ready).
struct DrawsFixture
{
    QTemporaryDir dir;
    DrawTable table;
    bool ready = false; // the folder was made and the table holds every draw

    explicit DrawsFixture(const QStringList &draws)
    {
        if (!dir.isValid())
            return;
        const std::string path = dir.filePath("DATA.db").toStdString();
        DrawTable::create(path);
        table.open(path);
        for (const QString &draw : draws) {
            const QStringList texts = draw.split('|');
            table.insert();
            for (int field = 0; field < FieldCount; ++field)
                table.setFieldText(FieldNames[field], texts.value(field).toStdString());
            table.post();
        }
        table.first();
        ready = table.recordCount() == int(draws.size());
    }

    // The draws of the visible set in key order, in the form above.
    QStringList stored() const
    {
        QStringList draws;
        for (int row = 0; row < table.gridRowCount(); ++row) {
            QStringList fields;
            for (int field = 0; field < FieldCount; ++field)
                fields << QString::fromStdString(table.gridText(row, field));
            draws << fields.join('|');
        }
        return draws;
    }
};
