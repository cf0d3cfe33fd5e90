// The play screen's root layer: the board, the scores, the apple and the worm, one step's
// question and answer panels at a time, the lock layer and the end-of-game pop-up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Scene.hpp"
#include "scenes/ScoreGuard.hpp"

class LockLayer;
namespace puzzle {
struct CatalogueTables;
}

class GameScene final : public engine::ColorLayer {
public:
    // Node tags of the board.
    // The answer buttons, one of each look a slot: see buttonTag.
    static constexpr int kTagBlueButton = 10;
    static constexpr int kTagGreenButton = 15;
    static constexpr int kTagRedButton = 20;
    static constexpr int kSlots = 4;
    static constexpr int kTagScoreLabel = 30;
    static constexpr int kTagBestLabel = 31;
    static constexpr int kTagPopup = 32;
    static constexpr int kTagPopupScores = 33;
    static constexpr int kTagApple = 50;
    static constexpr int kTagWorm = 51;
    // Each step makes two panels, the answer panel and then the question panel, tagged from
    // this on in the order they are made.
    static constexpr int kTagFirstPanel = 1000;
    // The tag of the button of a look (one of the three above) in a slot (0 to 3).
    [[nodiscard]] static constexpr int buttonTag(int lookTag, int slot) { return lookTag + slot; }
    // The tag of the panel made `made` panels after the first.
    [[nodiscard]] static constexpr int panelTag(int made) { return kTagFirstPanel + made; }
    // Action tags: the worm's movement and crawl, the apple's planned panic (on this layer).
    static constexpr int kActionWormMove = 52;
    static constexpr int kActionWormCrawl = 53;
    static constexpr int kActionPanic = 54;

    // A scene whose only child is a new game; null when the game cannot be made.
    [[nodiscard]] static engine::Scene* createScene();
    // Autoreleased; null when the set-up fails.
    [[nodiscard]] static GameScene* create();

    GameScene();
    ~GameScene() override;

    bool init() override;

    // Steps and answers.
    void startNewStep();
    void endLayer(engine::Node* layer);
    void pressAnswer(engine::Node* sender);

    // The worm and the apple.
    void startMoveWormAction();
    void endMoveWormAction();
    void startAppleAnimNormal();
    void startAppleAnimPanic();
    void unlock();

    // The end of the game and leaving the screen.
    void endgame();
    void showLockLayer();
    void showEndPopup();
    void closeLockLayer();
    void closeEndLockLayer();
    void pressRetry(engine::Node* sender);
    void pressClose(engine::Node* sender);
    void pressScores(engine::Node* sender);
    void close();

    // Read access for tools and tests.
    [[nodiscard]] int getPanelCount() const { return panelCount; }
    // The panels of the step on the board: its question panel was the last made, its answer
    // panel the one before. Until a new step is made, they are the step before's.
    [[nodiscard]] int stepQuestionPanelTag() const { return panelTag(panelCount - 1); }
    [[nodiscard]] int stepAnswerPanelTag() const { return panelTag(panelCount - 2); }
    [[nodiscard]] int getRightAnswer() const { return rightAnswer; }
    [[nodiscard]] int getScore() const { return score; }
    [[nodiscard]] const std::vector<int>& getAnswers() const { return answers; }
    [[nodiscard]] int getLevelCategory() const { return levelCategory; }
    [[nodiscard]] int getLevelGroup() const { return levelGroup; }
    [[nodiscard]] int getRightCount() const { return rightCount; }
    [[nodiscard]] int getWrongCount() const { return wrongCount; }
    [[nodiscard]] int getAppleStage() const { return appleStage; }
    [[nodiscard]] int getCrawlDuration() const { return crawlDuration; }
    [[nodiscard]] bool isLocked() const { return locked; }
    [[nodiscard]] LockLayer* getLockLayer() const { return lockLayer; }
    // True once retry, close or the back key has decided to leave; nothing leaves twice.
    [[nodiscard]] bool isLeaving() const { return leaving; }

private:
    // The slot (0 to 3) of a blue answer button.
    [[nodiscard]] static int slotOf(const engine::Node& blue) {
        return blue.tag() - kTagBlueButton;
    }
    // The tag of a blue button's green or red twin (`lookTag`), in the same slot.
    [[nodiscard]] static int twinOf(const engine::Node& blue, int lookTag) {
        return buttonTag(lookTag, slotOf(blue));
    }
    // Slides the panel with the tag off to the right; once there it leaves the board and is kept
    // in `spares` for a later step.
    void sendOff(int tag, engine::Vec2 to, std::vector<engine::RefPtr<engine::Node>>& spares);
    // A spare answer panel reset to a fresh one's state with these values, or a new empty one.
    engine::RefPtr<engine::Layer> answerPanelFor(const std::array<int, 4>& values);
    [[nodiscard]] int crawlTimeOfStage() const;
    void moveDifficultyUp();
    void moveDifficultyDown();
    // Plans the apple's panic `seconds` from now (at once when not positive).
    void planPanic(double seconds);
    // After an answer the worm moves for 0.2 s, then crawls `crawl` seconds: the panic is due
    // when 5 s of that remain, and an apple in panic is calmed when more than 5 s remain.
    void replanPanic(float crawl, bool atOnceWhenDue);
    void startApple(bool panic);
    // Replaces this screen by `next` unless it is leaving already or `next` is null.
    bool leaveFor(engine::Scene* next);

    int panelCount = 0;
    int rightAnswer = 0;
    int score = 0;
    std::vector<int> answers;
    int levelCategory = 0;
    int levelGroup = 0;
    int rightCount = 0;
    LockLayer* lockLayer = nullptr; // a child of this layer
    // The templates by category and by group, their bracket counts and the level-pass table:
    // built once per process and shared by every game.
    const puzzle::CatalogueTables* catalogue = nullptr;
    int crawlDuration = 0;
    int crawlTime1 = 0;
    int crawlTime2 = 0;
    int crawlTime3 = 0;
    int appleStage = 0;
    int wrongCount = 0;
    bool locked = false;
    // The apple shows its panic look; an answer that leaves more than 5 s of crawl calms it.
    bool applePanics = false;
    std::vector<std::string> generatedSchemas;
    // Panels of steps gone by, off the board: a step shows them again with its own question and
    // values instead of making its sixty nodes anew.
    std::vector<engine::RefPtr<engine::Node>> spareAnswerPanels;
    std::vector<engine::RefPtr<engine::Node>> spareQuestionPanels;

    scenes::ScoreGuard scoreGuard;
    bool leaving = false;
};
