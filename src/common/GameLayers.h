#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// One source of the game's files: a loose folder, or a data archive.
struct GameLayer {
    std::string path; // the folder, or the archive file
    bool archive = false;
};

// The game's files as the game loads them: layers, top first, and a file is
// taken from the first layer that has it. Paths inside the game
// ("proto/items/00000001.pro") take "/" or "\" between their parts, and
// letter case never matters (ASCII); what is found keeps the spelling of its
// layer.
class GameLayers {
  public:
    GameLayers() = default;
    explicit GameLayers(std::vector<GameLayer> layers) : m_layers(std::move(layers)) {}

    const std::vector<GameLayer>& layers() const { return m_layers; }
    bool empty() const { return m_layers.empty(); }

    struct Found {
        std::string path;  // a path the file access reads (it may pass through an archive)
        std::size_t layer; // index into layers()
    };
    // The file or folder `gamePath` names in the top layer that has it;
    // nothing when none has it. A damaged archive throws its ArchiveError.
    std::optional<Found> find(std::string_view gamePath) const;
    // The same in one layer only.
    std::optional<std::string> findIn(std::size_t layer, std::string_view gamePath) const;

    struct Entry {
        std::string name;                // as the winning layer spells it
        std::string path;                // where to read it
        std::size_t layer;               // the layer it comes from
        std::vector<std::size_t> hidden; // the layers below whose entry of that name it hides
        bool folder = false;
    };
    // The entries of the folder `gameFolder` in every layer that has it,
    // each name once (ignoring ASCII case), from the top layer that has it:
    // every entry of the top layer in its order, then each new one of the
    // next layer, and so on. Nothing when no layer has the folder.
    std::optional<std::vector<Entry>> list(std::string_view gameFolder) const;

    // The layer saves go to: the top loose folder; nothing without one.
    std::optional<std::size_t> saveLayer() const;
    // The path a save of `gamePath` writes to in the save layer: folders
    // there already keep their spelling, the rest is spelt as given. Throws
    // Error when there is no loose layer to save to.
    std::string savePath(std::string_view gamePath) const;

  private:
    std::vector<GameLayer> m_layers;
};

// The layers of the game installed in `gameFolder`, as the game finds them.
// Its configuration file (a "*.cfg" there whose [system] section names
// master_dat, master_patches, critter_dat or critter_patches, paths relative
// to the game folder) gives: the patch folders, then the numbered patch
// archives (patch000.dat ...) highest number first, then master_dat and
// critter_dat. Without one: data/, then the numbered patches, then
// master.dat, then every other "*.dat" in name order. Layers that are not
// there are left out; every name is matched ignoring case. Throws Error
// naming the configuration file when it names as master_dat or critter_dat a
// file that is no data archive, whose files would otherwise be missed
// without a word.
GameLayers gameLayersOf(const std::string& gameFolder);

} // namespace pw
