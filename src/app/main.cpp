/*
 * Hands the command line to runProtowright and exits with its result.
 */
#include "ui/App.h"

int main(int argc, char** argv) {
    return pw::ui::runProtowright(argc, argv);
}
