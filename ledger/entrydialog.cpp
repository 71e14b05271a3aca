/*
 * Builds a form filled with an entry's line, multiple and note, whose two buttons only close it
 * with a result. The getters read the widgets directly, so the caller takes the edited values
 * after acceptance, while the dialog still exists. Nothing here changes the entry itself.
 */
#include "entrydialog.h"

#include "ledgermoney.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

EntryDialog::EntryDialog(const QString &line, int multiple, const QString &note, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("entryDialog"));
    setWindowTitle(QStringLiteral("修改投注"));
    setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout(this);
    m_line = new QLineEdit(line, this);
    m_line->setObjectName(QStringLiteral("entryLineEdit"));
    m_line->setMinimumWidth(360);
    m_multiple = new QSpinBox(this);
    m_multiple->setObjectName(QStringLiteral("entryMultipleSpin"));
    // The range must precede the value: a spin box starts at 0 to 99 and would cut a larger
    // multiple to fit.
    m_multiple->setRange(MinMultiple, MaxMultiple);
    m_multiple->setValue(multiple);
    m_note = new QLineEdit(note, this);
    m_note->setObjectName(QStringLiteral("entryNoteEdit"));
    form->addRow(QStringLiteral("号码(&N)："), m_line);
    form->addRow(QStringLiteral("倍数(&M)："), m_multiple);
    form->addRow(QStringLiteral("备注(&R)："), m_note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The text comes back as typed, neither trimmed nor parsed.
QString EntryDialog::line() const
{
    return m_line->text();
}

int EntryDialog::multiple() const
{
    return m_multiple->value();
}

QString EntryDialog::note() const
{
    return m_note->text();
}
