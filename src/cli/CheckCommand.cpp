/*
 * Checks an items folder, through the game's layers if there are any, and prints the problems
 * found as JSON or as lines of text. All problems are gathered before anything is printed, so a
 * check that throws writes only its error message.
 */
#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ModCheck.h"

#include <ostream>

namespace pw::cli {

int checkCommand(Context& context, const std::string& directory, bool json) {
    std::vector<ModProblem> problems;
    try {
        // The namer is built inside the try, so an Error from reading its text files is reported
        // too. Without names a null pointer goes to the check.
        std::optional<FieldNamer> namer;
        if (context.names)
            namer.emplace(context.paths);
        FieldNamer* names = namer ? &*namer : nullptr;
        problems = context.layers ? checkLayeredItemsFolder(*context.layers, directory, names)
                                  : checkItemsFolder(directory, names);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    if (json) {
        Json all = Json::array();
        for (const auto& problem : problems) {
            Json entry;
            entry["file"] = problem.file;
            // A missing line or field still gets its key, so each entry has the same four.
            entry["line"] = problem.line ? Json(*problem.line) : Json();
            entry["field"] = problem.field.empty() ? Json() : Json(problem.field);
            entry["message"] = problem.message;
            all.push_back(std::move(entry));
        }
        // A clean folder gives an empty array, which scripts read like any other.
        *context.out << jsonText(all, 1);
    } else {
        std::string text;
        for (const auto& problem : problems) {
            text += problem.file;
            if (problem.line)
                text.append(" line ").append(std::to_string(*problem.line));
            if (!problem.field.empty())
                text.append(": ").append(problem.field);
            text.append(": ").append(problem.message).append("\n");
        }
        context.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Finding problems gives the same exit code as a check that could not run.
    return problems.empty() ? kDone : kSomeFailed;
}

} // namespace pw::cli
