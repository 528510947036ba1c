#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace pw::ui {

// Where failures of event handlers are reported. The program shows the
// standard error box; tests install a recorder so that nothing blocks.
class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    virtual void report(const QString& message) = 0;
};

// Installs `reporter` (not owned); nullptr restores the error box.
void setErrorReporter(ErrorReporter* reporter);

// The error's text with a full stop added to its first line when the line's
// last character sorts after ".".
QString errorBoxText(const QString& message);

// Runs an event handler. A failure ends it and is reported once, unless the
// handler was triggered by code that sets a field's text through
// setFieldText: then the failure travels on to that code, as if the handler
// had been called directly.
void guard(const std::function<void()>& handler);

// Sets a field's text, running its change handlers (only when the text really
// changes), and rethrows the first failure of those handlers.
void setFieldText(QLineEdit* field, const QString& text);

} // namespace pw::ui
