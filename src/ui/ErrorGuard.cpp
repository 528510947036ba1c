/*
 * Sends a failed handler's exception to the error reporter or, while setFieldText runs, back to
 * that function's caller. guard() keeps the first such failure in g_pending, and setFieldText
 * rethrows it after setText returns, so it need not unwind through Qt's signal code. This state is
 * global and unlocked, so the calls must stay on one thread.
 */
#include "ui/ErrorGuard.h"

#include "common/Error.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <exception>

namespace pw::ui {
namespace {

class MessageBoxReporter : public ErrorReporter {
  public:
    void report(const QString& message) override {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Protowright"),
                              errorBoxText(message), QMessageBox::Ok);
    }
};

ErrorReporter* g_reporter = nullptr;
int g_settingDepth = 0;
std::exception_ptr g_pending;

ErrorReporter& reporter() {
    static MessageBoxReporter box;
    return g_reporter ? *g_reporter : box;
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(errorText(e));
    }
}

} // namespace

void setErrorReporter(ErrorReporter* r) {
    g_reporter = r;
}

QString errorBoxText(const QString& message) {
    // The lines below the first (the file's path, the field) stand as they are.
    qsizetype end = message.indexOf(u'\n');
    if (end < 0)
        end = message.size();
    // "Not found\na.txt" becomes "Not found.\na.txt"; a first line ending in "." or "!" is left
    // alone, and so is an empty one.
    if (end > 0 && message[end - 1] > QLatin1Char('.'))
        return message.left(end) + QLatin1Char('.') + message.mid(end);
    return message;
}

void guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception&) {
        if (g_settingDepth > 0) {
            if (!g_pending)
                g_pending = std::current_exception();
            return;
        }
        reporter().report(messageOf(std::current_exception()));
    }
}

void setFieldText(QLineEdit* field, const QString& text) {
    ++g_settingDepth;
    field->setText(text);
    --g_settingDepth;
    if (g_pending) {
        auto error = g_pending;
        // Emptied before the rethrow: in a nested call the outer handler's guard() catches the
        // failure and stores it again for the outer setFieldText.
        g_pending = nullptr;
        std::rethrow_exception(error);
    }
}

} // namespace pw::ui
