#include "chartloader.h"

#include "guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QTimer>

namespace {

struct Loaded
{
    ChartMaker *maker = nullptr;
    QString error;
    // Kept, never unloaded: the widgets the module makes live on until the program ends.
    QLibrary *library = nullptr;
};

// Where the module lies: beside an installed program, in its library folder; beside the
// program; or, for a program run from the build tree, where the build put it.
QStringList modulePlaces()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QStringLiteral(TESSALO_CHART_MODULE_INSTALLED)),
            programFolder.filePath(QStringLiteral(TESSALO_CHART_MODULE_NAME)),
            QStringLiteral(TESSALO_CHART_MODULE_BUILT)};
}

Loaded load()
{
    QStringList reasons;
    for (const QString &place : modulePlaces()) {
        if (!QFileInfo::exists(place))
            continue;
        auto *library = new QLibrary(place);
        const auto entry = reinterpret_cast<ChartMakerEntry>(library->resolve("tessaloChartMaker"));
        if (entry) {
            if (ChartMaker *maker = entry())
                return {maker, QString(), library};
        }
        reasons << library->errorString();
        delete library;
    }
    if (reasons.isEmpty())
        reasons
            << QStringLiteral("找不到图表组件 %1").arg(QStringLiteral(TESSALO_CHART_MODULE_NAME));
    return {nullptr, QStringLiteral("图表不能显示：%1。请重新安装本程序")
                         .arg(reasons.join(QStringLiteral("；")))};
}

} // namespace

ChartMaker *chartMaker(QString *error)
{
    static const Loaded loaded = load();
    if (!loaded.maker && error)
        *error = loaded.error;
    return loaded.maker;
}

QWidget *chartFailureNotice(const QString &error, QWidget *parent)
{
    auto *notice = new QLabel(error, parent);
    notice->setObjectName(QStringLiteral("chartFailure"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    QTimer::singleShot(0, notice, [error] { showErrorBox(error); });
    return notice;
}
