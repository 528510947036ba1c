#pragma once

#include <QDialog>

namespace pw::ui {

class TaboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TaboutWindow(QWidget* parent = nullptr);
    void reject() override; // Escape closes with the OK result too
};

} // namespace pw::ui
