/*
 * Builds a small block-puzzle scene out of engine nodes and runs its rules. Build lays out the
 * bars, the board and three slots, and hangs a DemoBoard or a DemoShape component on the nodes
 * that need behaviour. Pointer events then reach a DemoShape, which moves its piece and, when a
 * drag ends, asks the board whether the shape fits; a fitting shape is placed, full lines burst,
 * the score rises and the slot is emptied. The board's `cells` array is the state the rules read,
 * while the pictures only follow it. Functions that find the board in a world need Build to have
 * run there first.
 */
#include "sdl_demo/DemoScene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/HitTarget.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleEffect.h"
#include "engine/PointerEvents.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "platform/sdl/Palette.h"

namespace sdl::demo {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Serves both as a board position and as an offset inside a shape. Rows count downwards, while y
// on the canvas grows upwards, so position formulas subtract the row.
struct Cell {
    int row, col;
};
// `color` is a block id that also ends up in the board's cells, so it has to be above 0: a placed
// block with id 0 would count as an empty cell.
struct ShapeDef {
    std::vector<Cell> cells;
    int color;
};

// The playable layout: the bottom row lacks its first three cells, which slot 0's shape fills.
constexpr std::array<std::array<int, 8>, 8> kStart = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 2, 2, 0, 0, 0, 8, 0},
    {0, 2, 9, 0, 0, 8, 8, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 4, 4, 0, 0, 10},
    {1, 1, 0, 0, 4, 0, 10, 10},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 5, 5, 6, 6, 7},
}};
struct Obstacle {
    int row, col;
    const char* sprite;
};
// Pictures laid over blocks, each on a cell that kStart fills. Neither Fits nor the line check
// reads them; Burst hides the picture together with its block.
constexpr Obstacle kObstacles[] = {{1, 1, "ice_2"},  {2, 5, "chain_2"}, {2, 6, "net_1"},
                                   {4, 3, "leaf_2"}, {5, 6, "timbo_1"}, {4, 4, "bubble_1"}};

// The order matters: entries 0 to 2 are the opening shapes of the three slots, and the functions
// that take a slot number use it directly as an index here. The list is built once and stays put,
// so callers may keep references into it.
const std::vector<ShapeDef>& Shapes() {
    static const std::vector<ShapeDef> shapes = {
        {{{0, 0}, {0, 1}, {0, 2}}, 3},         {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 7},
        {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 1}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 6},
        {{{0, 1}, {1, 0}, {1, 1}, {1, 2}}, 9}, {{{0, 0}}, 5},
    };
    return shapes;
}

std::string BlockSprite(int id) {
    return "block_" + std::to_string(id);
}

Node* Box(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* n = parent.CreateChild(name);
    n->SetAnchoredPosition(position);
    n->SetSizeDelta(size);
    return n;
}

// Pictures ignore the pointer by default, so icons and blocks don't take presses meant for the
// node beneath. Button faces switch raycastTarget back on.
engine::Image* Picture(Node& node, const std::string& sprite, Color color = Color::White()) {
    auto* image = node.AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(Node& node, const std::string& text, float size, bool bold = true) {
    auto* t = node.AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    return t;
}

Node* RoundButton(Node& parent, const std::string& name, Vec2 position, const std::string& icon,
                  const std::string& face = "btn_round") {
    Node* b = Box(parent, name, position, {140, 140});
    Picture(*b, face)->raycastTarget = true;
    b->AddComponent<engine::Button>();
    Picture(*Box(*b, "Icon", {0, 4}, {78, 78}), icon);
    return b;
}

class DemoBoard;

/// A shape in its slot: picked up on press, follows the pointer, lands on the board if it fits.
class DemoShape : public engine::ComponentOf<DemoShape>,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
  public:
    const char* TypeName() const override { return "DemoShape"; }
    int slot = 0;
    // Index into Shapes(), or -1 for an empty slot.
    int shape = -1;
    engine::Ref<DemoBoard> board;

    void Fill(int shapeIndex);
    bool Empty() const { return shape < 0; }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override { Follow(e.canvasPosition); }
    void OnDrag(const engine::PointerEventData& e) override { Follow(e.canvasPosition); }
    void OnEndDrag(const engine::PointerEventData& e) override;

  private:
    // Looked up by name on each call and used unchecked, so the slot needs its "Shape" child
    // before the first Fill.
    Node* Piece() const { return GetNode()->FindChild("Shape"); }
    void Follow(Vec2 canvas);
    void Return();
    // True from a press on a filled slot until the piece lands or is sent back. Follow and
    // OnEndDrag do nothing without it, so drags that start on an empty slot have no effect.
    bool held_ = false;
    bool dragged_ = false;
};

class DemoBoard : public engine::ComponentOf<DemoBoard> {
  public:
    const char* TypeName() const override { return "DemoBoard"; }
    // Block ids by row and column, 0 for empty. SetCell and Burst are the writers.
    std::array<std::array<int, 8>, 8> cells{};
    int score = 0;
    int shownScore = 0;
    // Starts at 3 because the playable layout has already dealt shapes 0 to 2.
    int nextShape = 3;
    engine::NodeRef scoreText;
    std::vector<engine::Ref<DemoShape>> slots;
    // One material shared by the scan lights of all cells, so changing its progress once moves the
    // light across the whole board.
    std::shared_ptr<engine::Material> sweep;

    Node* CellNode(int r, int c) const {
        return GetNode()->Find("Cells/Cell_" + std::to_string(r) + "_" + std::to_string(c));
    }
    // Keeps the id and the cell's pictures in step. It doesn't look for full lines, which lets
    // Build fill the entire board without clearing it. The indices aren't checked, and the cell's
    // child nodes must already exist.
    void SetCell(int r, int c, int id) {
        cells[size_t(r)][size_t(c)] = id;
        Node* cell = CellNode(r, c);
        auto* block = cell->FindChild("blockImage")->GetComponent<engine::Image>();
        block->sprite = id > 0 ? BlockSprite(id) : "";
        block->color = id > 0 ? Color::White() : Color::Clear();
        cell->FindChild("objScanLight")->SetActive(id > 0);
    }
    // The bounds are tested before the array is read; the order of the conditions keeps a negative
    // index from being turned into a huge size_t.
    bool Fits(const ShapeDef& s, int r, int c) const {
        for (const Cell& k : s.cells) {
            const int rr = r + k.row, cc = c + k.col;
            if (rr < 0 || cc < 0 || rr >= kBoardSize || cc >= kBoardSize ||
                cells[size_t(rr)][size_t(cc)] != 0)
                return false;
        }
        return true;
    }
    // Writes without checking, so call Fits first. Example: the opening three-cell shape at row 7,
    // column 0 completes the bottom row and scores 3 + 1 * kLinePoints.
    void Place(const ShapeDef& s, int r, int c) {
        for (const Cell& k : s.cells) SetCell(r + k.row, c + k.col, s.color);
        int lines = 0;
        std::vector<Cell> clear;
        // All lines are found before anything bursts. Clearing a row at once would open a gap in a
        // column that crosses it, and that column would no longer count.
        for (int i = 0; i < kBoardSize; ++i) {
            bool row = true, col = true;
            for (int j = 0; j < kBoardSize; ++j) {
                row = row && cells[size_t(i)][size_t(j)] > 0;
                col = col && cells[size_t(j)][size_t(i)] > 0;
            }
            for (int j = 0; row && j < kBoardSize; ++j) clear.push_back({i, j});
            for (int j = 0; col && j < kBoardSize; ++j) clear.push_back({j, i});
            lines += int(row) + int(col);
        }
        for (const Cell& k : clear) Burst(k.row, k.col);
        AddScore(int(s.cells.size()) + lines * kLinePoints);
    }
    void Burst(int r, int c) {
        const int id = cells[size_t(r)][size_t(c)];
        if (id <= 0) return;
        // Zeroed before the animation starts: where a full row and a full column cross, the cell
        // is listed twice, and the second call stops at the check above. `id` keeps the old value
        // for the colour lookup.
        cells[size_t(r)][size_t(c)] = 0;
        Node* cell = CellNode(r, c);
        auto* block = cell->FindChild("blockImage")->GetComponent<engine::Image>();
        cell->FindChild("objScanLight")->SetActive(false);
        if (Node* ice = cell->FindChild("iceImage")) ice->SetActive(false);
        auto& world = *GetWorld();
        // The block node is reused, so its scale goes back to 1 once the picture is gone;
        // otherwise the next block in this cell would be drawn at 0.2.
        world.Tweens().Scale(*block->GetNode(), 0.2f, 0.3f).SetEase("InBack").OnComplete([block] {
            block->sprite.clear();
            block->color = Color::Clear();
            block->GetNode()->SetLocalScale(1.0f);
        });
        world.Tweens().Fade(*block, 0.0f, 0.3f);
        Node* fx = cell->FindChild("fx");
        auto* effect = fx->GetComponent<engine::ParticleEffect>();
        // Ids start at 1 and the palette at 0, so id 3 reads entry 2.
        const Rgba rgba = palette::kBlocks[size_t(id - 1)];
        effect->color = {rgba.r, rgba.g, rgba.b, 1.0f};
        effect->endColor = {rgba.r, rgba.g, rgba.b, 0.0f};
        // Switching off first makes the second call a real activation even if the node is still
        // active from an earlier burst.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    // `score` takes the new total at once; only the label counts up over half a second, so readers
    // of `score` needn't wait for it.
    void AddScore(int points) {
        const int from = score;
        score += points;
        const int to = score;
        Node* text = scoreText.Get();
        GetWorld()->Tweens().Value(*text, float(from), float(to), 0.5f, [this, text](float v) {
            shownScore = int(std::lround(v));
            text->GetComponent<engine::Text>()->text = std::to_string(shownScore);
        });
    }
    // Deals only when all slots are empty; one remaining shape holds back the rest. With six
    // shapes the index runs 3, 4, 5 and then wraps to 0.
    void Refill() {
        for (auto& s : slots) {
            if (!s.Get()->Empty()) return;
        }
        for (auto& s : slots) {
            s.Get()->Fill(nextShape);
            nextShape = (nextShape + 1) % int(Shapes().size());
        }
    }
    void StartSweep() {
        if (!sweep) return;
        // The lambda holds its own share of the material, keeping it alive for the tween. The last
        // step writes 0 instead of 1, which returns the light to the state Build gave it.
        GetWorld()->Tweens().Value(*GetNode(), 0.0f, 1.0f, 1.0f,
                                   [m = sweep](float v) { m->SetFloat("_Progress", v < 1.0f ? v : 0.0f); });
    }
};

// Replaces the slot's blocks; -1 just empties it.
void DemoShape::Fill(int shapeIndex) {
    shape = shapeIndex;
    Node* piece = Piece();
    for (const auto& child : piece->Children()) child->Destroy();
    if (shape < 0) return;
    const ShapeDef& def = Shapes()[size_t(shape)];
    int rows = 0, cols = 0;
    for (const Cell& k : def.cells) rows = std::max(rows, k.row + 1), cols = std::max(cols, k.col + 1);
    // Blocks around the shape's centre, the first block being the one that lands on the chosen cell.
    for (const Cell& k : def.cells) {
        // Example: the L of three rows and two columns has its block (0, 0) at x = (0 - 0.5) *
        // kCell and y = (1 - 0) * kCell, up and left of the centre.
        Node* b = Box(*piece, "Block",
                      {(float(k.col) - float(cols - 1) * 0.5f) * kCell,
                       (float(rows - 1) * 0.5f - float(k.row)) * kCell},
                      {kCell, kCell});
        Picture(*b, BlockSprite(def.color));
    }
    piece->SetLocalScale(kSlotScale);
    piece->SetAnchoredPosition({0, 0});
    piece->SetActive(true);
}

void DemoShape::OnPointerDown(const engine::PointerEventData& e) {
    if (Empty()) return;
    held_ = true;
    dragged_ = false;
    // A return flight may still be running and would keep pulling the piece back to its slot. The
    // piece then grows to full size to match the board's cells.
    GetWorld()->Tweens().KillTweens(*Piece());
    GetWorld()->Tweens().Scale(*Piece(), 1.0f, 0.12f).SetEase("OutQuad");
    Follow(e.canvasPosition);
}

void DemoShape::Follow(Vec2 canvas) {
    if (!held_) return;
    dragged_ = true;
    // Lifted above the finger so that the player sees where it goes.
    Piece()->SetWorldPosition(canvas + kLift);
}

void DemoShape::Return() {
    held_ = false;
    auto& tweens = GetWorld()->Tweens();
    tweens.KillTweens(*Piece());
    tweens.MoveAnchored(*Piece(), {0, 0}, 0.2f).SetEase("OutQuad");
    tweens.Scale(*Piece(), kSlotScale, 0.2f).SetEase("OutQuad");
}

void DemoShape::OnPointerUp(const engine::PointerEventData&) {
    if (held_ && !dragged_) Return();
}

void DemoShape::OnEndDrag(const engine::PointerEventData&) {
    if (!held_ || Empty()) return;
    held_ = false;
    DemoBoard* b = board.Get();
    Node* piece = Piece();
    const Vec2 first =
        piece->Children().empty() ? piece->WorldPosition() : piece->Children().front()->WorldPosition();
    const int col = int(std::lround(first.x / kCell + 3.5f));
    // Undoes the vertical part of CellCentre and rounds to the nearest row: 3.2 cells above the
    // centre gives 0.3, hence row 0. A drop far above or below gives a row outside the board,
    // which Fits refuses.
    const int row = int(std::lround(3.5f - (first.y - kBoardCentre.y) / kCell));
    const ShapeDef& def = Shapes()[size_t(shape)];
    if (!b || !b->Fits(def, row, col)) {
        Return();
        return;
    }
    b->Place(def, row, col);
    // Emptying comes before Refill so that this slot counts as empty. Hiding the piece also comes
    // first, because Refill may deal a new shape here and show it again.
    Fill(-1);
    piece->SetActive(false);
    b->Refill();
}

DemoBoard* FindBoard(engine::World& world) {
    Node* n = world.Root().FindDeep("DemoBoard");
    return n ? n->GetComponent<DemoBoard>() : nullptr;
}

}  // namespace

Vec2 CellCentre(int row, int col) {
    return {(float(col) - 3.5f) * kCell + kBoardCentre.x, (3.5f - float(row)) * kCell + kBoardCentre.y};
}
Vec2 SlotCentre(int slot) {
    return {(float(slot) - 1.0f) * kSlotSpacing, kSlotY};
}
int StartingCell(int row, int col) {
    return kStart[size_t(row)][size_t(col)];
}
bool StartingObstacle(int row, int col) {
    for (const auto& o : kObstacles) {
        if (o.row == row && o.col == col) return true;
    }
    return false;
}
int StartingShapeColor(int slot) {
    return Shapes()[size_t(slot)].color;
}
// Repeats the layout of Fill at slot scale to find where the first block of an opening shape
// rests. It matches the screen only for the playable layout, where slot i holds shape i.
Vec2 ShapeAnchor(int slot) {
    const ShapeDef& def = Shapes()[size_t(slot)];
    int rows = 0, cols = 0;
    for (const Cell& k : def.cells) rows = std::max(rows, k.row + 1), cols = std::max(cols, k.col + 1);
    const Cell& first = def.cells.front();
    return SlotCentre(slot) + Vec2{(float(first.col) - float(cols - 1) * 0.5f) * kCell * kSlotScale,
                                   (float(rows - 1) * 0.5f - float(first.row)) * kCell * kSlotScale};
}
// Solves the drag backwards: Follow puts the piece's centre at pointer + kLift, so both the lift
// and the first block's offset are subtracted. The offset is unscaled because a held piece has
// full size. For slot 0 it is (-kCell, 0), so the pointer goes one cell right of the target, less
// the lift.
Vec2 PointerForDrop(int slot, int row, int col) {
    const ShapeDef& def = Shapes()[size_t(slot)];
    int rows = 0, cols = 0;
    for (const Cell& k : def.cells) rows = std::max(rows, k.row + 1), cols = std::max(cols, k.col + 1);
    const Cell& first = def.cells.front();
    const Vec2 firstFromCentre{(float(first.col) - float(cols - 1) * 0.5f) * kCell,
                               (float(rows - 1) * 0.5f - float(first.row)) * kCell};
    return CellCentre(row, col) - firstFromCentre - kLift;
}

Color BlockColor(int id) {
    // Out-of-range ids take the nearest colour: 0 gives the first entry and 12 the tenth.
    const Rgba c = palette::kBlocks[size_t(std::clamp(id, 1, 10) - 1)];
    return {c.r, c.g, c.b, 1.0f};
}

void Build(Node& parent, const DemoOptions& options) {
    Node* root = parent.CreateChild("Demo");
    root->Layout().anchorMin = {0, 0};
    root->Layout().anchorMax = {1, 1};
    Picture(*root, "bg_game");

    // --- top bar: pause, score, best, sound ---
    Node* top = Box(*root, "TopBar", {0, 800}, {1000, 220});
    RoundButton(*top, "BtnPause", {-420, 0}, "icon_pause");
    RoundButton(*top, "BtnSound", {420, 0}, "icon_sound_on");
    Node* best = Box(*top, "Best", {0, 70}, {360, 70});
    Picture(*Box(*best, "Crown", {-110, 0}, {64, 64}), "icon_crown", Color{1.0f, 0.79f, 0.24f, 1});
    auto* bestText = Label(*Box(*best, "Value", {30, 0}, {200, 64}), "1280", 52);
    bestText->color = Color{1.0f, 0.85f, 0.4f, 1};
    Node* score = Box(*top, "Score", {0, -30}, {500, 140});
    auto* scoreLabel = Label(*score, "0", 118);
    scoreLabel->outline = Color{0.1f, 0.05f, 0.3f, 0.6f};

    Node* progress = Box(*root, "Progress", {-40, 655}, {640, 40});
    Picture(*progress, "bar_bg");
    auto* fill = Picture(*Box(*progress, "Fill", {0, 0}, {628, 30}), "bar_fill");
    fill->filled = true;
    fill->fillAmount = 0.62f;

    Node* clock = Box(*root, "Clock", {400, 655}, {96, 96});
    Picture(*clock, "clock_face");
    auto* ring = Picture(*Box(*clock, "Ring", {0, 0}, {96, 96}), "clock_ring");
    ring->filled = true;
    ring->fillMethod = engine::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 0.7f;
    Label(*Box(*clock, "Seconds", {0, 0}, {70, 56}), "7", 46);

    // --- board ---
    Node* boardNode =
        Box(*root, "DemoBoard", kBoardCentre, {kCell * kBoardSize + 56, kCell * kBoardSize + 56});
    Picture(*boardNode, "board_frame");
    auto* board = boardNode->AddComponent<DemoBoard>();
    board->scoreText = score->Ref();
    // Created before the cell loop, since each scan light takes this pointer as its material.
    board->sweep = std::make_shared<engine::Material>();
    board->sweep->shader = "ScanLight";
    board->sweep->SetFloat("_Progress", 0.0f);
    board->sweep->SetFloat("_Width", 0.45f);
    board->sweep->SetFloat("_Angle", 0.785f);
    board->sweep->SetColor("_Color", {1, 1, 1, 0.8f});
    Node* cells = Box(*boardNode, "Cells", {0, 0}, {kCell * kBoardSize, kCell * kBoardSize});
    for (int r = 0; r < kBoardSize; ++r) {
        for (int c = 0; c < kBoardSize; ++c) {
            // The name must match the path CellNode builds. Subtracting kBoardCentre turns the
            // canvas position into one relative to the board.
            Node* cell = Box(*cells, "Cell_" + std::to_string(r) + "_" + std::to_string(c),
                             CellCentre(r, c) - kBoardCentre, {kCell, kCell});
            Picture(*Box(*cell, "boardImage", {}, {kCell, kCell}), "cell_empty");
            Picture(*Box(*cell, "blockImage", {}, {kCell, kCell}), "", Color::Clear());
            Node* ice = Box(*cell, "iceImage", {}, {kCell, kCell});
            Picture(*ice, "");
            ice->SetActive(false);
            auto* light = Picture(*Box(*cell, "objScanLight", {}, {kCell, kCell}), "fx_scanlight");
            light->material = board->sweep;
            Node* fx = Box(*cell, "fx", {}, {kCell, kCell});
            auto* burst = fx->AddComponent<engine::ParticleEffect>();
            burst->sprite = "fx_square";
            burst->count = 12;
            burst->duration = 0.55f;
            burst->lifetime = 0.5f;
            burst->speed = 520.0f;
            burst->size = 30.0f;
            burst->gravity = 1400.0f;
            fx->SetActive(false);
            // The full board cycles through ids 1 to 10 and never yields 0: row 2, column 5 gives
            // 1 + 11 % 10 = 2.
            const int id = options.fullBoard ? 1 + (r * 3 + c) % 10 : StartingCell(r, c);
            board->SetCell(r, c, id);
        }
    }
    if (!options.fullBoard) {
        for (const auto& o : kObstacles) {
            Node* ice = board->CellNode(o.row, o.col)->FindChild("iceImage");
            ice->GetComponent<engine::Image>()->sprite = o.sprite;
            ice->SetActive(true);
            // Bubbles sit on their own layer, a little larger than the cell.
            if (std::string(o.sprite).rfind("bubble", 0) == 0) ice->SetLocalScale(1.2f);
        }
    }

    // --- slots ---
    Node* slots = Box(*root, "Slots", {0, 0}, {0, 0});
    for (int i = 0; i < 3; ++i) {
        Node* slot = Box(*slots, "Slot_" + std::to_string(i), SlotCentre(i), {300, 300});
        slot->AddComponent<engine::HitTarget>();
        // Needed before Fill, which puts the blocks under this node.
        Box(*slot, "Shape", {}, {0, 0});
        auto* shape = slot->AddComponent<DemoShape>();
        shape->slot = i;
        shape->board = board;
        shape->Fill(options.fullBoard ? 3 + i : i);
        board->slots.push_back(shape);
    }

    // --- props and buttons ---
    Node* props = Box(*root, "Props", {0, -860}, {1000, 160});
    RoundButton(*props, "PropRotate", {-300, 0}, "icon_rotate", "btn_round_green");
    RoundButton(*props, "PropSingle", {-130, 0}, "icon_single", "btn_round_green");
    Node* restart = Box(*props, "BtnRestart", {250, 0}, {380, 130});
    Picture(*restart, "btn_orange")->raycastTarget = true;
    restart->AddComponent<engine::Button>();
    auto* restartLabel = Label(*Box(*restart, "Label", {0, 6}, {320, 100}), "Restart", 60);
    restartLabel->outline = Color{0.5f, 0.2f, 0.0f, 0.5f};

    if (options.scanLight) {
        engine::World* world = parent.GetWorld();
        if (world) world->Timers().Every(*boardNode, 9.0, [board] { board->StartSweep(); });
    }
}

// Returns -1 when the world has no board, which can't be confused with a score of 0.
int Score(engine::World& world) {
    DemoBoard* board = FindBoard(world);
    return board ? board->score : -1;
}

void ClearBottomRow(engine::World& world) {
    DemoBoard* board = FindBoard(world);
    if (!board) return;
    for (int c = 0; c < kBoardSize; ++c) {
        // Burst skips empty cells, so gaps are filled first to make the whole row burst. This
        // bypasses Place, so no points are added.
        if (board->cells[7][size_t(c)] == 0) board->SetCell(7, c, 1 + c % 10);
    }
    for (int c = 0; c < kBoardSize; ++c) board->Burst(7, c);
}

}  // namespace sdl::demo
