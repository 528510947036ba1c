#pragma once

#include <QDialog>

class QLineEdit;

namespace pw::ui {

struct Program;

// Lists the item files of a directory and opens the one chosen.
class TopenWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TopenWindow(Program& program, QWidget* parent = nullptr);

    QLineEdit* dirField;
    int listAgain = 0; // 1: the next show, directory change or request lists again

  private:
    Program& m_program;
};

} // namespace pw::ui
