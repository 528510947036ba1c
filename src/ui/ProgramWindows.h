#pragma once

#include "ui/About.h"
#include "ui/Config.h"
#include "ui/Main.h"
#include "ui/Open.h"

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
    TaboutWindow about;
};

} // namespace pw::ui
