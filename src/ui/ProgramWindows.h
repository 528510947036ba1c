#pragma once

#include "ui/About.h"
#include "ui/Config.h"
#include "ui/Main.h"
#include "ui/Open.h"
#include "ui/TableWindow.h"

#include <memory>

namespace pw::ui {

class Program;

// The four windows of a run, built on one program in start-up order; each
// reaches the others through this. None of them uses another while they are
// being built.
struct ProgramWindows {
    explicit ProgramWindows(Program& program)
        : main(program, *this), open(program, *this), config(program, *this), m_program(program) {}
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TmainWindow main;
    TopenWindow open;
    TconfigWindow config;
    // Built the first time it is asked for: most runs never show it.
    TaboutWindow& about() {
        if (!m_about)
            m_about = std::make_unique<TaboutWindow>();
        return *m_about;
    }

    // The table of a folder's items, built the first time it is asked for.
    TtableWindow& table() {
        if (!m_table)
            m_table = std::make_unique<TtableWindow>(m_program, *this);
        return *m_table;
    }
    TtableWindow* tableIfBuilt() { return m_table.get(); }

  private:
    Program& m_program;
    std::unique_ptr<TaboutWindow> m_about;
    std::unique_ptr<TtableWindow> m_table;
};

} // namespace pw::ui
