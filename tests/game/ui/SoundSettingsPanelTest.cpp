// The settings window's sound and vibration switches: what they show, what they store, and that
// they keep working, apart from the user data, after an opt-out.

#include "UiKit.h"

#include "game/data/DataTestSupport.h"
#include "game/data/SettingsFile.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/SoundSettingsPanel.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class SoundSettingsPanelTest : public gamedata_test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_TRUE(RunToEnd(Game::GameDataUtility::CreateGDDInstance()));
        kit = std::make_unique<ui_test::UiKit>(tw);
        root = kit->Element(nullptr, "SoundPanel", {360, 125}, {640, 210});
        root->SetActive(false);
        sound = kit->SwitchAt(root, {540, 170}, 64.0f, 0.15f, true);
        vibration = kit->SwitchAt(root, {540, 80}, 64.0f, 0.15f, true);
        panel = root->AddComponent<Game::SoundSettingsPanel>();
        panel->SetToggles(sound, vibration);
    }
    void TearDown() override {
        kit.reset();
        Game::GameSettings::Set({});
        DataFolderTest::TearDown();
    }
    std::string SettingsText() const { return gamedata_test::ReadText(SaveFolder() / "settings.json"); }
    void Flip(Game::SlideToggle* s) {
        kit->Tap(s->gameObject());
        Tick(20);  // the knob's slide
    }

    std::unique_ptr<ui_test::UiKit> kit;
    engine::GameObject* root = nullptr;
    Game::SlideToggle* sound = nullptr;
    Game::SlideToggle* vibration = nullptr;
    Game::SoundSettingsPanel* panel = nullptr;
};

TEST_F(SoundSettingsPanelTest, TheSwitchesShowTheSettingsAndStoreEachChangeBesideTheUserData) {
    Game::GameSettings::Set({.sound = true, .vibration = false});
    root->SetActive(true);
    EXPECT_TRUE(sound->IsEnable());
    EXPECT_FALSE(vibration->IsEnable());
    const std::string userData = gamedata_test::ReadText(SavePath());

    Flip(sound);
    EXPECT_FALSE(Game::GameSettings::SoundOn());
    EXPECT_THAT(SettingsText(), HasSubstr("\"sound\": false"));
    Flip(vibration);
    EXPECT_TRUE(Game::GameSettings::VibrationOn());
    EXPECT_THAT(SettingsText(), HasSubstr("\"vibration\": true"));
    EXPECT_EQ(gamedata_test::ReadText(SavePath()), userData) << "the user data is not touched";

    // After an opt-out (stored in the user data) the switches go on working.
    Game::GameDataUtility::GetUserData()->SetDoNotSellMyInformation(true);
    Flip(sound);
    EXPECT_TRUE(Game::GameSettings::SoundOn());
    EXPECT_THAT(SettingsText(), HasSubstr("\"sound\": true"));

    // Shown again, the panel takes what is stored now.
    root->SetActive(false);
    Game::GameSettings::Set({.sound = false, .vibration = false});
    root->SetActive(true);
    EXPECT_FALSE(sound->IsEnable());
    EXPECT_FALSE(vibration->IsEnable());
}

}  // namespace
