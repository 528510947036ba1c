#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace pw {

// The AI packets of the game's ai.txt, by the number a creature's aiPacket
// holds: each section ("[Name]") with a "packet_num=N" line is packet N,
// named by its section. The number is the packet_num, not the section's
// position. Keys ignore ASCII case and blanks around them; a section without
// a packet_num, or with one that is no whole number, names no packet; of two
// sections with one number the first counts, as a lookup from the top finds
// it.
std::map<std::int32_t, std::string> aiPackets(std::string_view text);

// The packets of the ai.txt at `path` (its name resolved ignoring case).
// Throws Error("Cannot open file \"<path>\". <reason>") when it cannot be read.
std::map<std::int32_t, std::string> loadAiPackets(const std::string& path);

} // namespace pw
