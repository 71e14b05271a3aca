#pragma once

#include "drawrecord.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <set>
#include <vector>

// A generated draw history of a few thousand draws (20 years of 150 draws, 03001 to 22150) as a
// player's text file, together with a table that already holds part of it, and what an import of
// the file into that table must do. Every draw is derived from its index, so the file is the same
// on every run.
struct HistoryFile
{
    std::vector<DrawRecord> stored;      // the table before the import, in key order
    QStringList lines;                   // the file
    std::vector<DrawRecord> afterImport; // the table after "导入", in key order
    int newCount = 0;
    int sameCount = 0;
    int conflictCount = 0;
    int rejectedCount = 0;

    static constexpr int DrawCount = 3000;
    static constexpr int DrawsPerYear = 150;

    static QString period(int index)
    {
        return QStringLiteral("%1%2")
            .arg(3 + index / DrawsPerYear, 2, 10, QLatin1Char('0'))
            .arg(index % DrawsPerYear + 1, 3, 10, QLatin1Char('0'));
    }

    // The draw of an index as a site lists it: two-digit balls, reds in drawing order. Another
    // variant gives the period other balls.
    static DrawRecord draw(int index, int variant = 0)
    {
        DrawRecord record;
        record.bh = period(index).toStdString();
        unsigned state = unsigned(index) * 2654435761u + unsigned(variant) * 40503u + 1u;
        std::set<int> taken;
        for (std::size_t i = 0; i < 6;) {
            state = state * 1103515245u + 12345u;
            const int red = int((state >> 16) % 33) + 1;
            if (!taken.insert(red).second)
                continue;
            record.h[i++] = twoDigits(red);
        }
        record.h[6] = twoDigits((index + variant * 5) % 16 + 1);
        return record;
    }

    static std::string twoDigits(int n)
    {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString();
    }

    // As the user may have typed it into the add dialog: no leading zeros, reds sorted.
    static DrawRecord typedForm(DrawRecord record)
    {
        std::sort(
            record.h.begin(), record.h.begin() + 6,
            [](const std::string &a, const std::string &b) { return std::stoi(a) < std::stoi(b); });
        for (std::string &ball : record.h)
            ball = std::to_string(std::stoi(ball));
        return record;
    }

    static QString line(const DrawRecord &record, int index)
    {
        QStringList fields{QString::fromStdString(record.bh),
                           QStringLiteral("20%1-%2-%3")
                               .arg(3 + index / DrawsPerYear, 2, 10, QLatin1Char('0'))
                               .arg(index % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(index % 28 + 1, 2, 10, QLatin1Char('0'))};
        for (const std::string &ball : record.h)
            fields << QString::fromStdString(ball);
        fields << QStringLiteral("星期四");
        return fields.join(QLatin1Char(','));
    }

    static HistoryFile generate()
    {
        // Lines the reader must refuse; their periods (23xxx) lie after every good one.
        static const char *const BadLines[] = {
            "23001,34,02,03,04,05,06,07", // red out of range
            "23002,01,02,03,04,05,06,17", // blue out of range
            "23003,01,01,03,04,05,06,07", // a red twice
            "23004,01,02,03,04,05,06",    // too few balls
            "23000,01,02,03,04,05,06,07", // draw number 000
            "开奖,01,02,03,04,05,06,07",  // no period
        };
        HistoryFile file;
        file.lines << QStringLiteral("# 双色球历史开奖数据") << QString()
                   << QStringLiteral("期号,日期,红1,红2,红3,红4,红5,红6,蓝,星期");
        for (int index = 0; index < DrawCount; ++index) {
            const DrawRecord site = draw(index);
            const bool stored = index >= 300 && index % 5 == 0;
            const bool storedOther = stored && index % 50 == 0;
            const bool storedOnly = stored && index % 500 == 250;
            const bool fileConflict = !stored && index % 211 == 3;
            if (stored) {
                file.stored.push_back(storedOther ? typedForm(draw(index, 1)) : typedForm(site));
                file.afterImport.push_back(file.stored.back());
            }
            if (storedOnly)
                continue;
            file.lines << line(site, index);
            if (!stored && index % 97 == 1)
                file.lines << line(site, index);
            if (fileConflict)
                file.lines << line(draw(index, 2), index);
            if (index % 200 == 199) {
                file.lines << QString::fromUtf8(BadLines[(index / 200) % 6]);
                ++file.rejectedCount;
            }
            if (storedOther || fileConflict)
                ++file.conflictCount;
            else if (stored)
                ++file.sameCount;
            else {
                ++file.newCount;
                file.afterImport.push_back(site);
            }
        }
        file.lines << QString();
        std::sort(file.afterImport.begin(), file.afterImport.end(),
                  [](const DrawRecord &a, const DrawRecord &b) { return a.bh < b.bh; });
        return file;
    }
};
