#include "ui/Open.h"

#include "ui/Controls.h"
#include "ui/Look.h"
#include "ui/Program.h"

#include <QLabel>

namespace pw::ui {

TopenWindow::TopenWindow(Program& program, QWidget* parent) : QDialog(parent), m_program(program) {
    setObjectName(QStringLiteral("openWindow"));
    setWindowTitle(QStringLiteral("Open a Duskland item file"));
    setFixedSize(368, 407);
    applyLook(this);

    auto* label = new QLabel(QStringLiteral("Directory:"), this);
    label->setGeometry(6, 6, 200, 14);
    dirField = makeField(this, "dirField", QStringLiteral("Directory:"), 0);
    dirField->setGeometry(6, 22, 327, 21);
}

} // namespace pw::ui
