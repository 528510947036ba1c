#pragma once

#include "ui/About.h"
#include "ui/Config.h"
#include "ui/Main.h"
#include "ui/Open.h"

#include <memory>

namespace pw::ui {

class Program;

// The four windows of a run, built on one program in start-up order; each
// reaches the others through this. None of them uses another while they are
// being built.
struct ProgramWindows {
    explicit ProgramWindows(Program& program)
        : main(program, *this), open(program, *this), config(program, *this) {}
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

  private:
    std::unique_ptr<TaboutWindow> m_about;
};

} // namespace pw::ui
