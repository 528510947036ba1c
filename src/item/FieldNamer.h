#pragma once

#include "item/NumberNames.h"
#include "item/RecordFields.h"
#include "text/TextFilePaths.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

class MessageIndex;
struct RecordType;

// The names the editor shows beside a record's numbers, looked up in the text
// files of `paths` with the rules of text/NameKeys.h. Each file is read once,
// at its first use, and indexed: many items can be named at the cost of one
// read per file. Texts are message-file bytes (Windows-1252).
class FieldNamer : public NumberNames {
  public:
    explicit FieldNamer(TextFilePaths paths);
    ~FieldNamer() override;

    // The name shown beside the field of `item`, a record of the field's
    // type: a message text (maybe empty), or a list entry; nothing when the
    // field's list has no entry for its number. The texts (name, description)
    // give their text, from the message file of the field's type. Throws
    // Error naming the text file when it cannot be read.
    std::optional<std::string> nameOf(const FieldSpec& field, std::string_view item);
    // nameOf without a copy: a view into what the namer read, valid until
    // forget() or the namer's end.
    std::optional<std::string_view> nameView(const FieldSpec& field,
                                             std::string_view item) override;

    std::string itemName(std::int32_t textId);
    std::string itemDescription(std::int32_t textId);
    // The name and description of a record of `record`'s type at a text ID.
    std::string recordName(const RecordType& record, std::int32_t textId);
    std::string recordDescription(const RecordType& record, std::int32_t textId);

    // A creature's statistic i and skill j by the game's names (stat.msg
    // 100 + i, skill.msg 100 + j); empty when the file has no such entry.
    std::string statName(int stat);
    std::string skillName(int skill);

    // Drops what was read, so that the next lookups read the files anew
    // (after pro_item.msg was rewritten, say).
    void forget();

    const TextFilePaths& paths() const { return m_paths; }

  private:
    const MessageIndex& index(const std::string& path); // `path` one of m_paths's
    std::string_view message(const std::string& path, std::string_view key);
    const std::vector<std::string>& lines(const std::string& path); // as index()
    std::optional<std::string_view> listName(const FieldSpec& field, std::int64_t value);
    const std::map<std::int32_t, std::string>& aiPackets();

    TextFilePaths m_paths;
    std::map<std::string, std::unique_ptr<MessageIndex>> m_messages;
    std::vector<std::pair<const std::string*, const MessageIndex*>> m_byAddress; // of m_paths
    std::map<std::string, std::vector<std::string>> m_lines;
    std::vector<std::pair<const std::string*, const std::vector<std::string>*>> m_linesByAddress;
    std::optional<std::map<std::int32_t, std::string>> m_aiPackets;
};

} // namespace pw
