#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configs/GameConfig.h"
#include "engine/Resources.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/BoardCell.h"
#include "game/levels/GameLevelSystem.h"
#include "game/levels/ShapeCatalogue.h"
#include "orvane/localdata/SimpleEncrypt.h"
#include "orvane/platform/ToolkitTest.h"
#include "support/FakeModules.h"

namespace game_test {

/// A catalogue of plain entries; it only counts what is asked of it.
class FakeShapeCatalogue final : public Tavrin::IShapeCatalogue {
  public:
    std::vector<Entry> entries;
    mutable std::vector<int> asked;
    int dealt = 0;

    std::vector<Entry> Entries() const override { return entries; }
    const Tavrin::ShapeBlockData* GetData(int id) const override {
        asked.push_back(id);
        return nullptr;
    }
    void RandomImages() override { ++dealt; }
};

/// A board cell with plain fields.
class FakeCell final : public Tavrin::IBoardCell {
  public:
    FakeCell(int row, int column, int block = 0, int theme = 0, int layers = 0)
        : rowID(row),
          columnID(column),
          blockID(block),
          iceTheme(theme),
          iceLevel(layers),
          isFilled(block != 0) {}
    int rowID, columnID, blockID, iceTheme, iceLevel;
    bool isFilled;
    bool guideOn = false;
    bool guideAnimated = false;

    int CellRowId() const override { return rowID; }
    int CellColumnId() const override { return columnID; }
    int CellBlockId() const override { return blockID; }
    bool CellIsFilled() const override { return isFilled; }
    int CellIceTheme() const override { return iceTheme; }
    int CellIceLevel() const override { return iceLevel; }
    void ShowCellGuide(bool anim) override {
        guideOn = true;
        guideAnimated = anim;
    }
    void HideCellGuide() override { guideOn = false; }
};

/// A square board of fake cells, row by row; `rows` gives the filled cells as '#' (others '.').
struct FakeBoard {
    std::vector<std::unique_ptr<FakeCell>> cells;

    explicit FakeBoard(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
                cells.push_back(std::make_unique<FakeCell>(r, c, rows[r][c] == '#' ? 3 : 0));
    }
    std::vector<Tavrin::IBoardCell*> List() const {
        std::vector<Tavrin::IBoardCell*> list;
        for (const auto& cell : cells) list.push_back(cell.get());
        return list;
    }
    FakeCell& At(int row, int column, int side) {
        return *cells[static_cast<std::size_t>(row * side + column)];
    }
};

/// The toolkit test world plus a clean game core: its own assets folder (a small level table), a fake
/// shape catalogue, no hooks, fresh static state. The game object is made on first use and disposed
/// after each test.
class GameCoreTest : public toolkit_test::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        Orvane::Toolkits::FirebaseAnalytics::Initialize();
        Tavrin::AllLevelDatas::Clear();
        catalogue = std::make_shared<FakeShapeCatalogue>();
        Tavrin::ShapeCatalogue::Install(catalogue);
        assets = TempDir() + "/assets";
        std::filesystem::create_directories(assets + "/levels");
        std::filesystem::create_directories(assets + "/config");
        engine::Resources::SetRoot(assets);
        Tavrin::GameConfig::Override(std::make_unique<Tavrin::GameConfig>());
    }

    void TearDown() override {
        DisposeGame();
        Tavrin::AllLevelDatas::Clear();
        Tavrin::ShapeCatalogue::Install(nullptr);
        ToolkitTest::TearDown();
    }

    static void DisposeGame() {
        if (Tavrin::Game::Exists()) Tavrin::Game::Instance().Dispose();
    }
    static Tavrin::Game& TheGame() { return Tavrin::Game::Instance(); }
    static Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    static Tavrin::GameLevelSystem& Levels() {
        return *Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>();
    }

    /// Writes the level table of the test's assets folder, one enciphered line per given JSON text.
    void WriteLevelTable(const std::vector<std::string>& jsonLines) {
        std::ofstream out(assets + "/levels/AllLevels.txt", std::ios::binary);
        for (const auto& line : jsonLines) out << Orvane::Toolkits::SimpleEncrypt::EncryptStr(line) << "\n";
    }

    /// Puts remote-configuration values in force as if saved by the previous run.
    void SetCloudValues(const std::string& savedJson) {
        store->SetString("CloudConfig", savedJson);
        Orvane::Toolkits::CloudConfig::Load();
    }

    fakes::Modules modules;
    std::shared_ptr<FakeShapeCatalogue> catalogue;
    std::string assets;
};

}  // namespace game_test
