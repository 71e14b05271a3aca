/*
 * Fills in a message box request for a failure's text and shows it through showMessageBox.
 */
#include "guard.h"

#include "apptitle.h"
#include "messagebox.h"

QString withFullStop(const QString &message)
{
    // "Failed" becomes "Failed.", but "Failed!" stays, as "!" comes before "." in code order.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString &message)
{
    MessageBoxRequest request;
    request.owner = MessageBoxRequest::Owner::Application;
    request.caption = applicationTitle();
    request.text = withFullStop(message);
    request.icon = QMessageBox::Critical;
    showMessageBox(request);
}
