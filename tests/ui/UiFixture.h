#pragma once

#include "item/ItemImage.h"
#include "settings/HiveFileRegistry.h"
#include "support/EnvGuard.h"
#include "support/TempDir.h"
#include "ui/ErrorGuard.h"
#include "ui/FolderChooser.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/SaveQuestion.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <cstdlib>
#include <unistd.h>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// What a screen reader reads as the description of a list's entry: what its
// font shows (struck out, italics) has to be said there.
inline QString entryDescription(QListWidget* list, int row) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, 0) : nullptr;
    return cell ? cell->text(QAccessible::Description) : QStringLiteral("(no entry)");
}

class RecordingReporter : public pw::ui::ErrorReporter {
  public:
    void report(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// An item of kind code `kind` with text ID `textId` and a block of
// `blockSize` bytes, whose bytes all differ and whose lists point at no
// entry, so that an unchanged save gives it back.
inline std::string patternedItem(int kind, std::uint32_t textId, std::size_t blockSize) {
    std::string bytes(57 + blockSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    bytes[0] = 0; // an item's type
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put32(4, textId);
    put32(8, 0xFFFFFFFF);
    put32(52, 0xFFFFFFFF);
    bytes[35] = static_cast<char>(kind);
    return bytes;
}

// A temporary game folder (files/, items/, config/) as the working directory,
// the four windows built on it in start-up order, and errors recorded.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        std::filesystem::create_directories(dir.file("files"));
        std::filesystem::create_directories(dir.file("items"));
        m_config = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", dir.file("config").c_str());
        std::filesystem::current_path(dir.path());
        pw::ui::setErrorReporter(&errors);
        // No test may block on the unsaved-changes box: questions are recorded
        // and get the answer a test sets, Cancel unless it sets one.
        pw::ui::setSaveAnswerer([this](const QString& question) {
            questions.append(question);
            return answer;
        });
        writeGameFiles();
    }

    void TearDown() override {
        run.reset();
        pw::ui::setErrorReporter(nullptr);
        pw::ui::setSaveAnswerer(nullptr);
        std::filesystem::current_path(m_oldDir);
    }

    // The text files every test starts from; a test may change them before start().
    void writeGameFiles() {
        gameFile("pro_item.msg", "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy and dented.}\r\n"
                                 "{200}{}{Leather Vest}\r\n{201}{}{Smells of rain.}\r\n"
                                 "{4000}{}{Pebble Shells}\r\n{-100}{}{Minus ammo}\r\n"
                                 "{000}{}{Zero ammo}\r\n");
        gameFile("proto.msg", "{10}{}{Fallback stuff}\r\n{103}{}{Copper}\r\n{254}{}{Fire}\r\n"
                              "{2512}{}{Twelfth damage}\r\n{300}{}{None}\r\n{307}{}{Seven mm}\r\n"
                              "{312}{}{Twelve gauge}\r\n{3-1}{}{Odd calibre}\r\n");
        std::string stats;
        for (int i = 100; i <= 137; ++i)
            stats += "{" + std::to_string(i) + "}{}{Stat " + std::to_string(i) + "}\r\n";
        gameFile("stat.msg", stats);
        gameFile("pro_crit.msg", "{500}{}{Crit bolt}\r\n");
        gameFile("pro_misc.msg", "{500}{}{Misc spark}\r\n{30000}{}{Big spark}\r\n");
        gameFile("items.lst", "ground0.frm\r\nground1.frm\r\nground2.frm\r\n");
        gameFile("inven.lst",
                 "inv0.frm\r\ninv1.frm\r\ninv2.frm\r\ninv3.frm\r\ninv4.frm\r\ninv5.frm\r\n");
        gameFile("critters.lst", "crit0\r\ncrit1\r\ncrit2\r\n");
    }

    void gameFile(const std::string& name, const std::string& bytes) {
        dir.write("files/" + name, bytes);
    }

    // Builds the program on `store` (the test's own settings file unless
    // given) and its windows as a run does, and shows the main window, which
    // reads the settings and fills the lists.
    void start(std::unique_ptr<pw::Registry> store = nullptr) {
        if (!store)
            store = std::make_unique<pw::HiveFileRegistry>(pw::defaultHivePath());
        run = std::make_unique<Run>(std::move(store));
        mainWindow().show();
    }
    // Closes the windows without a word, so that start() begins afresh.
    void stop() { run.reset(); }

    // Writes an item file of `kind` built by `fill`, opens and shows it.
    std::string openItem(int kind, const std::function<void(pw::ItemImage&)>& fill,
                         const std::string& name = "00000003.pro") {
        pw::ItemImage built;
        built.itemKind = pw::kindTextOf(kind);
        built.itemFile = dir.file("items/" + name);
        built.putByte(pw::Area::Header, pw::kKindCodeOffset, static_cast<std::uint8_t>(kind));
        fill(built);
        built.storeItem();
        program().openItem(built.itemFile);
        pw::ui::guard([&] { mainWindow().showOpenedItem(); }); // as after the open window

        return built.itemFile;
    }

    // Makes the main window the active one, where its keys work.
    void activate() {
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    }

    // Runs the event loop until the open window's pending listing has run.
    void waitForListing() {
        auto* timer = windows().open.findChild<QTimer*>(QStringLiteral("Timer"));
        for (int i = 0; i < 400 && timer->isActive(); ++i)
            QTest::qWait(5);
    }

    // "Game folder..." on the test's game/ folder, then Done, as a user does.
    void useGame() {
        auto& config = windows().config;
        pw::ui::setNextFolderAnswer(QString::fromStdString(dir.file("game")));
        QTimer::singleShot(0, &config, [&] {
            config.findChild<QPushButton*>("gameFolderButton")->click();
            config.findChild<QPushButton*>("doneButton")->click();
        });
        config.exec();
    }

    // Runs the configuration window and presses Done in it; Cancel closes it
    // when Done leaves it open.
    void pressDoneInConfiguration() {
        auto& config = windows().config;
        QTimer::singleShot(0, &config, [&] {
            config.findChild<QPushButton*>("doneButton")->click();
            if (config.isVisible())
                config.reject();
        });
        config.exec();
    }

    pw::ui::Program& program() { return run->program; }
    // The open record's kind text ("weapon"; empty for misc, key and none) and bytes.
    std::string itemKind() { return std::string(pw::kindTextOf(program().document().kindCode())); }
    std::int32_t recordInt32(int offset) {
        const std::string& bytes = program().document().bytes();
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 |
                    static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(offset + i)));
        return static_cast<std::int32_t>(value);
    }
    int recordByte(int offset) {
        return static_cast<unsigned char>(
            program().document().bytes().at(static_cast<std::size_t>(offset)));
    }
    pw::ui::ProgramWindows& windows() { return run->windows; }
    pw::ui::TmainWindow& mainWindow() { return run->windows.main; }

    template <class T = QLineEdit> T* control(const char* name) {
        auto* found = mainWindow().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char* name) { return control<QLineEdit>(name)->text(); }
    // The caption as the title bar shows it: "*" where unsaved changes are marked.
    QString caption() {
        QString title = mainWindow().windowTitle();
        return title.replace(QStringLiteral("[*]"),
                             mainWindow().isWindowModified() ? QStringLiteral("*") : QString());
    }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    // A string value of the stored settings; nothing when it is not stored.
    std::optional<std::string> storedText(const std::string& name) {
        pw::HiveFileRegistry registry(pw::defaultHivePath());
        pw::OpenRegistryKey key(registry);
        if (!registry.valueExists(name))
            return std::nullopt;
        return registry.readString(name);
    }
    std::string storedDirectory() {
        return storedText("Default Open Directory").value_or("(absent)");
    }

    TempDir dir;
    RecordingReporter errors;
    QStringList questions;                                  // unsaved-changes questions asked
    pw::ui::SaveAnswer answer = pw::ui::SaveAnswer::Cancel; // the answer they get

  private:
    struct Run {
        pw::ui::Program program;
        pw::ui::ProgramWindows windows;
        explicit Run(std::unique_ptr<pw::Registry> store)
            : program(std::move(store)), windows(program) {}
    };
    std::unique_ptr<Run> run;
    std::filesystem::path m_oldDir;
    std::unique_ptr<EnvGuard> m_config; // the settings of this test alone
};
