#pragma once

#include "cli/Commands.h"
#include "item/ItemBytes.h"
#include "item/ItemImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A game folder in a temporary directory (files/ with the eight text files,
// items/), and the tool run in-process on it.
class CliFixture : public ::testing::Test {
  protected:
    struct Run {
        int code;
        std::string out, err;
    };

    void SetUp() override {
        std::filesystem::create_directories(dir.file("files"));
        std::filesystem::create_directories(dir.file("items"));
        text("pro_item.msg", "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy and dented.}\r\n"
                             "{200}{}{Leather Vest}\r\n{201}{}{Smells of rain.}\r\n"
                             "{4000}{}{Pebble Shells}\r\n{000}{}{Zero ammo}\r\n");
        text("proto.msg", "{10}{}{Fallback stuff}\r\n{103}{}{Copper}\r\n{254}{}{Fire}\r\n"
                          "{300}{}{None}\r\n{307}{}{Seven mm}\r\n{312}{}{Twelve gauge}\r\n");
        std::string stats;
        for (int i = 100; i <= 137; ++i)
            stats += "{" + std::to_string(i) + "}{}{Stat " + std::to_string(i) + "}\r\n";
        text("stat.msg", stats);
        text("pro_crit.msg", "{500}{}{Crit bolt}\r\n");
        text("pro_misc.msg", "{500}{}{Misc spark}\r\n");
        text("items.lst", "ground0.frm\r\nground1.frm\r\nground2.frm\r\n");
        text("inven.lst", "inv0.frm\r\ninv1.frm\r\ninv2.frm\r\ninv3.frm\r\n");
        text("critters.lst", "crit0\r\ncrit1\r\ncrit2\r\n");
    }

    void text(const std::string& name, const std::string& bytes) {
        dir.write("files/" + name, bytes);
    }
    std::string textFile(const std::string& name) {
        return TempDir::read(dir.file("files/" + name));
    }

    // Runs the tool with --files pointing at files/.
    Run cli(std::vector<std::string> args) { return cli(std::move(args), dir.file("files")); }
    // With the text files taken from `files`.
    Run cli(std::vector<std::string> args, const std::string& files) {
        args.insert(args.begin(), {"--files", files});
        return run(std::move(args));
    }
    // With the arguments as given; "-" reads `input`.
    Run run(std::vector<std::string> args, const std::string& input = std::string()) {
        args.insert(args.begin(), "protowright-cli");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in(input);
        std::ostringstream out, err;
        int code = pw::cli::runCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
        return {code, out.str(), err.str()};
    }
    // With --files pointing at files/ and standard input holding `input`.
    Run piped(std::vector<std::string> args, const std::string& input) {
        args.insert(args.begin(), {"--files", dir.file("files")});
        return run(std::move(args), input);
    }

    // Bytes of `size` that differ from byte to byte, seeded, with the kind code.
    static std::string patternItem(std::size_t size, int kindCode, unsigned seed = 1) {
        std::string item(size, '\0');
        unsigned x = seed * 2654435761u + static_cast<unsigned>(size);
        for (auto& c : item) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
        item[0] = 0; // an item's type
        item[pw::kKindCodeOffset] = static_cast<char>(kindCode);
        return item;
    }

    // An item of the kind's full length, zeros but for the given fields.
    static std::string
    makeItem(int kindCode, std::initializer_list<std::pair<const char*, std::int64_t>> fields) {
        static const std::size_t kLengths[] = {129, 65, 125, 122, 81};
        std::string item(kindCode < 5 ? kLengths[kindCode] : 57, '\0');
        item[pw::kKindCodeOffset] = static_cast<char>(kindCode);
        for (auto [name, value] : fields)
            pw::writeFieldValue(item, *pw::findField(name), value);
        return item;
    }

    std::string item(const std::string& name, const std::string& bytes) {
        return dir.write("items/" + name, bytes);
    }

    TempDir dir;
};
