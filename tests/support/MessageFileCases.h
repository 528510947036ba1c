#pragma once

// pro_item.msg as real mods have it, and what one name or description edit of
// the item with text ID 100 must leave there: the entry a lookup finds
// replaced in place, one entry per key, the file's line breaks and every
// other byte. The window's Save and the command line's set both run them.

#include <optional>
#include <string>

struct MessageFileCase {
    const char* what;
    std::string atOpen;                // pro_item.msg when the item is opened
    std::optional<std::string> atSave; // what another program left there before the save
    bool description;                  // the text edited: the description, else the name
    std::string text;
    std::string after;        // pro_item.msg after the save; unchanged when `error` is set
    std::string error;        // part of the message of a save that is refused
    bool fileAtFault = false; // the refusal is for the file's entry, not for the text
};

inline const MessageFileCase kMessageFileCases[] = {
    {"description over several lines, edited",
     "{100}{}{Wrench}\r\n{101}{}{Old line one\r\nold line two}\r\n{102}{}{X}\r\n", std::nullopt,
     true, "New", "{100}{}{Wrench}\r\n{101}{}{New}\r\n{102}{}{X}\r\n", ""},
    {"text after the closing brace", "{100}{}{Wrench} # keep\r\n{101}{}{D}\r\n", std::nullopt,
     false, "Spanner", "{100}{}{Spanner} # keep\r\n{101}{}{D}\r\n", ""},
    {"changed on disk while open", "{100}{}{Wrench}\r\n{101}{}{D}\r\n",
     "{99}{}{Added}\r\n{100}{}{Wrench v2}\r\n{101}{}{D}\r\n", false, "Spanner",
     "{99}{}{Added}\r\n{100}{}{Spanner}\r\n{101}{}{D}\r\n", ""},
    {"LF file", "{100}{}{Wrench}\n{101}{}{D}\n", std::nullopt, true, "Two\nlines",
     "{100}{}{Wrench}\n{101}{}{Two\nlines}\n", ""},
    {"CRLF file, new entry", "{5}{}{A}\r\n", std::nullopt, false, "Spanner",
     "{5}{}{A}\r\n{100}{}{Spanner}\r\n", ""},
    {"file ending in 0x1A", "{100}{}{Wrench}\r\n{101}{}{D}\r\n\x1A", std::nullopt, false, "Spanner",
     "{100}{}{Spanner}\r\n{101}{}{D}\r\n\x1A", ""},
    {"new entry in front of 0x1A", "{5}{}{A}\r\n\x1A", std::nullopt, true, "Sharp",
     "{5}{}{A}\r\n{101}{}{Sharp}\r\n\x1A", ""},
    {"a name without its closing brace, the next entry on the next line",
     "{100}{}{Wrench\r\n{101}{}{A brick of ammo.}\r\n", std::nullopt, false, "Spanner", "",
     "lacks a \"}\"", true},
    {"brace in a name", "{100}{}{Wrench}\r\n{101}{}{D}\r\n", std::nullopt, false, "Span{ner}", "",
     "may not hold \"{\" or \"}\""},
};
