/*
 * Drives the real AudioController through whole game launches and checks what reaches a headless
 * recorder in place of a sound device. Each launch builds a fresh engine and preferences store
 * over one temporary folder, so a setting passes from one launch to the next only through the file
 * on disk. The tests call the controller, step frames when playing time must pass, then compare
 * the recorder's events, the source volumes, the captured log and the saved "soundOn" value.
 */
#include "services/audio_controller.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/headless_audio.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/wav.h"
#include "services/global_data.h"
#include "support/wav_bytes.h"
#include "support/temp_folder.h"

namespace {

using simit::LogLevel;
using simit::test::WavBytes;
constexpr float kFrame = 1.0f / 60;

// A game folder with the seven sounds (effects 1 s long, the tune 30 s), the
// real preferences file in it, the headless recorder and the bootstrap.
class AudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.file("Sounds"));
        for (const char* name : {"button_click", "tap", "panel", "fail", "collect", "point_increase"})
            WavBytes::write(dir_.file(std::string("Sounds/") + name + ".wav"), WavBytes::silence(1.0));
        WavBytes::write(dir_.file("Sounds/Incidental-music.wav"), WavBytes::silence(30.0));
    }
    // Members are destroyed in reverse order, which would let go of audio_ before the engine;
    // resetting here ends the engine while the recorder and the folder are still held.
    void TearDown() override { engine_.reset(); }

    // One launch of the game: a fresh engine and a fresh preferences store read from the file.
    AudioController& launch() {
        // Ends the old engine before the new one is built; the assignment alone would construct
        // the second while the first still lived. References from an earlier launch must not be
        // used after this point.
        engine_.reset();
        engine_ = std::make_unique<simit::Engine>();
        simit::paths::set({dir_.path(), dir_.path(), dir_.path()});
        simit::setPrefs(std::make_unique<simit::Prefs>(dir_.path()));
        audio_ = std::make_shared<simit::HeadlessAudio>();
        // The recorder and the wav loader go in before assemble, so that both are in place when
        // the bootstrap registers its sounds.
        engine_->provide<simit::AudioBackend>(audio_);
        simit::wav::installLoader(engine_->resources());
        engine_->assemble([](simit::Scene& s) { s.createObject("GlobalData").addComponent<GlobalData>(); });
        engine_->frame(kFrame);  // first-frame hooks: the levels
        return AudioController::Instance();
    }
    void advance(float seconds) {
        // Steps whole frames, so the time is rounded up to a frame: 1.05 s takes about 63 of them.
        for (float t = 0; t < seconds; t += kFrame) engine_->frame(kFrame);
    }
    // Must run before launch(), which reads the file. A failed assertion leaves only this helper,
    // and the calling test goes on.
    void mutedOnDisk() {
        simit::Prefs p(dir_.path());
        p.setInt("soundOn", 0);
        ASSERT_TRUE(p.save());
    }
    // The ambient source comes first, then the effect pool in index order, which makes five values
    // with the pool of four.
    static std::vector<float> levels(const AudioController& a) {
        std::vector<float> out{a.audioSourceAmbient->volume()};
        for (const auto& s : a.audioSources) out.push_back(s->volume());
        return out;
    }

    // Declared first and so destroyed last, after the engine and the recorder that work over it.
    simit::test::TempFolder dir_;
    std::unique_ptr<simit::Engine> engine_;
    std::shared_ptr<simit::HeadlessAudio> audio_;
};

TEST_F(AudioControllerTest, TheBootstrapMakesTheServiceAndRegistersTheSevenSounds) {
    AudioController& a = launch();
    EXPECT_EQ(a.gameObject().name(), "AudioController (Singleton)");
    ASSERT_EQ(a.audioSources.size(), 4u);
    ASSERT_TRUE(a.audioSourceAmbient);
    // The key is the name callers play and the value the clip's name, which is the file's path
    // without ".wav"; the two can differ, as "button" and "button_click" do.
    const std::map<std::string, std::string> effects = {
        {"button", "Sounds/button_click"}, {"tap", "Sounds/tap"},         {"panel", "Sounds/panel"},
        {"fail", "Sounds/fail"},           {"collect", "Sounds/collect"}, {"point", "Sounds/point_increase"}};
    ASSERT_EQ(a.listEffect.size(), effects.size());
    for (const auto& [name, path] : effects) {
        ASSERT_TRUE(a.listEffect.at(name)) << name;
        EXPECT_EQ(a.listEffect.at(name)->name, path);
    }
    ASSERT_EQ(a.listAmbient.size(), 1u);
    EXPECT_EQ(a.listAmbient.at("ambient")->name, "Sounds/Incidental-music");
    EXPECT_EQ(levels(a), std::vector<float>(5, 0.6f));
    EXPECT_FALSE(a.isMute());  // no "soundOn" yet
}

TEST_F(AudioControllerTest, AFifthEffectIsDroppedWhileFourPlayAndNoneIsCut) {
    AudioController& a = launch();
    simit::LogCapture log;
    // No frame runs between the five calls, so none of the one-second effects can end and "point"
    // finds all four sources busy.
    for (const char* name : {"tap", "collect", "fail", "button", "point"}) a.PlaySoundEffect(name);
    EXPECT_EQ(audio_->playedClips(),
              (std::vector<std::string>{"Sounds/tap", "Sounds/collect", "Sounds/fail", "Sounds/button_click"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "[PEXA] No free audio source for <point>"));
    // A dropped effect leaves the selection empty rather than pointing at the source chosen before
    // it.
    EXPECT_FALSE(AudioController::audioSourceSelected());
    for (const auto& s : a.audioSources) EXPECT_TRUE(s->isPlaying());

    // Once the one-second effects are over the pool is free again, from index 0.
    advance(1.05f);
    a.PlaySoundEffect("point");
    EXPECT_EQ(AudioController::audioSourceSelected(), a.audioSources[0]);
    EXPECT_EQ(audio_->playedClips().back(), "Sounds/point_increase");
}

TEST_F(AudioControllerTest, TheAmbientTrackLoopsAndIsNotRestarted) {
    AudioController& a = launch();
    a.PlaySoundAmbient("ambient");
    advance(0.5f);
    a.PlaySoundAmbient("ambient");
    // A restart would have recorded the clip a second time, so a single entry shows that the
    // second call did nothing.
    ASSERT_EQ(audio_->playedClips(), std::vector<std::string>{"Sounds/Incidental-music"});
    EXPECT_TRUE(audio_->events().front().loop);
    EXPECT_EQ(audio_->events().front().source, a.audioSourceAmbient.get());
    advance(31.0f);  // past the file's length: looped, still playing
    EXPECT_TRUE(a.audioSourceAmbient->isPlaying());
}

TEST_F(AudioControllerTest, AMutedLaunchStartsNothingUntilAskedAfterTheToggle) {
    mutedOnDisk();
    AudioController& a = launch();
    simit::LogCapture log;
    EXPECT_TRUE(a.isMute());
    EXPECT_EQ(levels(a), std::vector<float>(5, 0.6f));  // the level at start ignores the switch
    a.PlaySoundAmbient("ambient");
    a.PlaySoundEffect("tap");
    EXPECT_TRUE(audio_->events().empty());
    // Being muted is no error: both calls are turned down without a log line.
    EXPECT_TRUE(log.lines().empty());

    a.ToggleSound();
    EXPECT_FALSE(a.isMute());
    EXPECT_EQ(simit::prefs().getInt("soundOn", -1), 1);
    // Unmuting doesn't bring back the track refused earlier; it has to be asked for again.
    EXPECT_FALSE(a.audioSourceAmbient->isPlaying());
    a.PlaySoundAmbient("ambient");
    EXPECT_TRUE(a.audioSourceAmbient->isPlaying());
}

TEST_F(AudioControllerTest, TheToggleIsSavedAtOnceAndSurvivesARestart) {
    AudioController& first = launch();
    first.PlaySoundAmbient("ambient");
    first.ToggleSound();
    EXPECT_EQ(levels(first), std::vector<float>(5, 0.0f));
    EXPECT_TRUE(first.audioSourceAmbient->isPlaying());  // keeps playing at level 0
    // A separate store reads the file afresh, so this passes only if the toggle itself wrote to
    // disk. The default of -1 would show up a missing key.
    EXPECT_EQ(simit::Prefs(dir_.path()).getInt("soundOn", -1), 0);

    AudioController& second = launch();
    EXPECT_TRUE(second.isMute());
    second.ToggleSound();
    EXPECT_EQ(levels(second), std::vector<float>(5, 0.6f));
    EXPECT_EQ(simit::Prefs(dir_.path()).getInt("soundOn", -1), 1);
    EXPECT_FALSE(launch().isMute());
}

TEST_F(AudioControllerTest, AStoredSwitchOutOfRangeTogglesToZeroOrOne) {
    // Anything but 0 counts as sound on, so the first toggle mutes.
    for (const int stored : {2, -1, 7, 0, 1}) {
        SCOPED_TRACE(stored);
        {
            simit::Prefs p(dir_.path());
            p.setInt("soundOn", stored);
            ASSERT_TRUE(p.save());
        }
        AudioController& a = launch();
        EXPECT_EQ(a.isMute(), stored == 0);
        a.ToggleSound();
        // With 7 stored, the first toggle writes 0 and the second 1, never 7 again; with 0 stored,
        // they write 1 and then 0. The default of -9 is none of the values tried, so a lost key
        // can't pass.
        EXPECT_EQ(simit::Prefs(dir_.path()).getInt("soundOn", -9), stored == 0 ? 1 : 0);
        EXPECT_EQ(levels(a), std::vector<float>(5, stored == 0 ? 0.6f : 0.0f));
        a.ToggleSound();
        EXPECT_EQ(simit::Prefs(dir_.path()).getInt("soundOn", -9), stored == 0 ? 0 : 1);
    }
}

TEST_F(AudioControllerTest, TheHeadlessRecorderKeepsABoundedHistory) {
    AudioController& a = launch();
    // Drops whatever the launch recorded, so that the counts below cover this loop alone.
    audio_->clear();
    // The last index is three times kHistory plus 4, which is even, and so plays "collect", as
    // long as kHistory is even. Were it 4, 17 plays would record 34 events and keep the last 4.
    const std::size_t plays = simit::HeadlessAudio::kHistory * 3 + 5;
    for (std::size_t i = 0; i < plays; ++i) {
        a.PlaySoundEffect(i % 2 ? "tap" : "collect");
        a.audioSources[0]->stop();  // the source is free again for the next
    }
    EXPECT_EQ(audio_->recorded(), 2 * plays);  // each a play and a stop
    ASSERT_EQ(audio_->events().size(), simit::HeadlessAudio::kHistory);
    EXPECT_EQ(audio_->events().back().kind, simit::HeadlessAudio::Kind::Stop);
    EXPECT_EQ(audio_->playedClips().back(), "Sounds/collect");  // the latest are the ones kept
}

TEST_F(AudioControllerTest, UnknownNamesAndMissingFilesAreLoggedAndPlayNothing) {
    AudioController& a = launch();
    simit::LogCapture log;
    a.PlaySoundEffect("boom");
    a.PlaySoundAmbient("rain");
    EXPECT_TRUE(log.has(LogLevel::Error, "[PEXA] Sound Effect <boom> is not registered"));
    EXPECT_TRUE(log.has(LogLevel::Error, "[PEXA] Sound Ambient <rain> is not registered"));

    a.RegisterSoundEffect("ghost", "Sounds/ghost");
    EXPECT_TRUE(log.hasContaining(LogLevel::Warning, "Sounds/ghost.wav"));
    // A missing file still leaves an entry under its name, holding a null clip, so "ghost" counts
    // as registered and takes another path than "boom".
    ASSERT_EQ(a.listEffect.count("ghost"), 1u);
    EXPECT_FALSE(a.listEffect.at("ghost"));
    a.PlaySoundEffect("ghost");  // a source started without a clip: silent, and free again at once
    // The whole list is compared, so this also shows that the two unknown names started nothing.
    ASSERT_EQ(audio_->playedClips(), std::vector<std::string>{""});
    a.PlaySoundEffect("tap");
    EXPECT_EQ(AudioController::audioSourceSelected(), a.audioSources[0]);
}

TEST_F(AudioControllerTest, LevelsSetBeforeTheSourcesExistAreRefused) {
    engine_ = std::make_unique<simit::Engine>();
    simit::LogCapture log;
    engine_->assemble([](simit::Scene& s) {
        // Still being assembled: its creation hook (which makes the sources) has not run.
        s.createObject("audio").addComponent<AudioController>().ToggleSound();
    });
    EXPECT_TRUE(log.has(LogLevel::Error, "Audio Controller Instance should be called to register game sounds"));
}

}  // namespace

TEST_F(AudioControllerTest, ARaisedEffectIsTheSameSoundFasterMadeOnceAndRemadeForANewClip) {
    AudioController& a = launch();
    // This refers to the map's entry, not to a copy of the clip pointer, so it is only used before
    // "collect" is registered anew.
    const auto& collect = a.listEffect.at("collect");
    a.PlaySoundEffect("collect", 12);
    simit::AudioSource* first = AudioController::audioSourceSelected().get();
    ASSERT_TRUE(first && first->clip);
    EXPECT_EQ(first->clip->name, "Sounds/collect+12");
    EXPECT_EQ(first->clip->samples, collect->samples);
    // Twelve semitones give a factor of 2^(12/12) = 2. The samples stay the same and only the rate
    // changes, so the 1 s effect lasts 0.5 s.
    EXPECT_EQ(first->clip->sampleRate, collect->sampleRate * 2);  // an octave: twice as fast, half as long
    EXPECT_NEAR(first->clip->length_s(), collect->length_s() / 2, 1e-3);

    // The same step again plays the very same copy; steps past the top are held there.
    a.PlaySoundEffect("collect", 12);
    // The first source is still busy, so this play took another one, and both hold the same clip
    // object rather than two equal copies.
    EXPECT_EQ(AudioController::audioSourceSelected()->clip, first->clip);
    a.PlaySoundEffect("collect", 99);
    EXPECT_EQ(AudioController::audioSourceSelected()->clip->name,
              "Sounds/collect+" + std::to_string(AudioController::kMaxSemitones));
    a.PlaySoundEffect("collect", 0);
    // Step 0 plays the registered clip itself, with no copy made.
    EXPECT_EQ(AudioController::audioSourceSelected()->clip, collect);

    // Registered anew, the name's raised copies follow the new clip.
    WavBytes::write(dir_.file("Sounds/other.wav"), WavBytes::silence(0.5));
    a.RegisterSoundEffect("collect", "Sounds/other");
    // The four plays above filled the pool within one frame; without this wait the next one would
    // be dropped.
    advance(1.05f);
    a.PlaySoundEffect("collect", 12);
    // A raised copy kept from before the new registration would still be named
    // "Sounds/collect+12".
    EXPECT_EQ(AudioController::audioSourceSelected()->clip->name, "Sounds/other+12");

    // Muted, nothing plays at any pitch; unknown names are still reported.
    a.ToggleSound();
    const std::size_t before = audio_->playedClips().size();
    simit::LogCapture log;
    a.PlaySoundEffect("collect", 3);
    a.PlaySoundEffect("nothing", 3);
    EXPECT_EQ(audio_->playedClips().size(), before);
    EXPECT_TRUE(log.has(LogLevel::Error, "[PEXA] Sound Effect <nothing> is not registered"));
}
