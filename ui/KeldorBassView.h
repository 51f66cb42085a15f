#pragma once

#include "ui/KnobGroup.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/LevelMeter.h"
#include "ui/controls/PresetBox.h"
#include "ui/controls/SiteLink.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/painting/ViewLayers.h"
#include "ui/painting/faceplate/FaceplateCache.h"
#include "ui/presets/ModalFocusKeeper.h"
#include "ui/settings/AudioPanel.h"
#include "ui/settings/SettingsPanel.h"
#include "ui/tuner/TunerDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KeldorBassProcessor;

/** The whole window content, laid out at the fixed logical size 690 x 596 and shown scaled by the editor. */
class KeldorBassView : public juce::Component, public juce::Timer
{
public:
    /** Builds every child, binds them to the processor's parameters and flags and lays them out; the faceplate is
        rendered for the editor scale the view opens at. */
    explicit KeldorBassView (KeldorBassProcessor& processorToUse, float initialScale = 1.0f);
    ~KeldorBassView() override;

    /** In the standalone program a press in the header band starts dragging the window. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Moves the window while a header drag is on. */
    void mouseDrag (const juce::MouseEvent& event) override;
    /** Ends a header drag. */
    void mouseUp (const juce::MouseEvent& event) override;
    /** The backdrop, header dividers, faceplate with its shadow, feet and glow, then the tuner or the row divider. */
    void paint (juce::Graphics& g) override;
    /** The diagonal shade on the faceplate and the film grain over the whole view. */
    void paintOverChildren (juce::Graphics& g) override;
    /** What paint draws under the tuner's reading: the backdrop, dividers, shadow, feet, faceplate images and glow,
        then the tuner's bar panel or the row divider. Drawn directly, or once into a layer that paint copies. */
    void paintUnderChildren (juce::Graphics& g);
    /** Places every child for the view's size. */
    void resized() override;
    /** Every 33 ms: the preset marker, the meters and the gain-reduction read-out, the tuner's analysis while the
        tuner is on, and the preset selection (ui/ViewTimer.cpp). */
    void timerCallback() override;

    /** Renders the faceplate again when the render scale for this display scale moved by 0.01 or more, in the
        background: the present images are drawn until the new ones are there. */
    void setRenderScale (float scale);
    /** Twice the display scale rounded up to a multiple of 0.25, never below 2.0. */
    static float renderScaleFor (float scale);
    /** The faceplate's area for a view of this width. */
    static juce::Rectangle<int> panelAreaFor (int width);
    /** Starts rendering, in the background, the faceplate a view opening at this display scale shows, so that it
        finds the images ready. */
    static void renderFaceplateAhead (float scale);
    /** Shows the tuner display in place of the amplifier knobs, or the knobs again. */
    void setTunerVisible (bool on);
    /** Places one knob's caption and slider in an area. */
    void layoutKnobGroup (KnobGroup& group, juce::Rectangle<int> area, int knobSize, int extraWidth);
    /** Sets up one knob: properties, rotary style, value box, caption and its parameter attachment. */
    void setupKnobGroup (KnobGroup& group, const char* parameterId, const juce::String& labelText, juce::Colour accent,
                         const juce::String& scaleText, bool bipolar);
    /** Shows the GRIND knob active or dimmed, following the grind switch. */
    void updateGrindState();
    /** Takes the faceplate images for the render scale from the process-wide cache, rendering them when missing. */
    void renderFaceplate();
    /** Draws the images of the set the view holds from now on and hands their print layer to the look-and-feel. */
    void showFaceplate();
    /** Builds the backdrop texture for the view's size and the current theme. */
    void renderBackgroundTexture();
    /** Lists the user presets afresh and fills the box: factory presets, "MY PRESETS", the two actions. */
    void rebuildPresetMenu();
    /** Opens the settings overlay over the whole view; nothing when it is open already. */
    void openSettingsPanel();
    /** Posts closeSettingsPanel. */
    void closeSettingsPanelAsync();
    /** Deletes the settings overlay, if there is one. */
    void closeSettingsPanel();
    /** Posts showAudioPanel. */
    void showAudioPanelAsync();
    /** In the standalone program: closes the settings overlay and opens the audio panel on the wrapper's device
        manager and mute setting; nothing without the wrapper. */
    void showAudioPanel();
    /** Makes the view's look-and-feel the process default and opens the audio panel; nothing when it is open. */
    void openAudioPanel (juce::AudioDeviceManager& deviceManager, int maxInputChannels, int maxOutputChannels,
                         juce::Value* muteInputValue);
    /** Posts closeAudioPanel. */
    void closeAudioPanelAsync();
    /** Deletes the audio panel and restores the previous default look-and-feel. */
    void closeAudioPanel();
    /** The settings card's theme choice: switches, saves and re-colours when the choice differs from the process's
        scheme or from the one this view's controls carry. The file is written only when the process's changes. */
    void onThemeChanged (bool light);
    /** Re-colours the view and its look-and-feel for lightMode and drops the backdrop texture. */
    void applyTheme();
    /** Sets the scheme colours of the view's own controls for lightMode. */
    void applyControlColours();
    /** Selects the processor's current preset in the box, without notification and without loading anything. */
    void syncPresetSelection();
    /** The menu id of the processor's current preset. */
    int getCurrentPresetId();
    /** Selects and loads the preset delta places on in menu order (-1 or +1), wrapping around. */
    void stepPreset (int delta);
    /** Opens the save dialog inside the view, proposing the current user preset's name or "My preset". */
    void showSavePresetDialog();
    /** The tuner display: note, octave, cents bar with its arrows, text line (ui/TunerDisplay.cpp). */
    void drawTuner (juce::Graphics& g, juce::Rectangle<int> area);
    /** The tuner display without its bar panel, which paintUnderChildren draws: note, arrows, segments, text. */
    void drawTunerReading (juce::Graphics& g, juce::Rectangle<int> area);

    KeldorBassProcessor& processor;
    KeldorLookAndFeel lookAndFeel;
    SiteLink siteLink;
    KnobGroup inputKnob, compKnob, outputKnob;
    LevelMeter inMeter{ false }, outMeter{ false };
    LevelMeter grMeter{ true };
    juce::Label grLabel, grValueLabel;
    float grDisplayPeak = 0.0f;
    PresetBox presetBox;
    juce::TextButton prevButton{ "<" }, nextButton{ ">" }, bypassButton{ "BYPASS" };
    IconButton tunerButton{ "Tuner", 0, false }, cabButton{ "Cab", 1, false }, settingsButton{ "Settings", 2, false };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> cabAttachment;
    KnobGroup driveKnob, grindKnob, bassKnob, trebleKnob, presenceKnob, scoopKnob;
    IconButton grindSwitch{ "Grind on/off", 3, true };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> grindAttachment;
    juce::ToggleButton muteButton{ "MUTE" };
    juce::Image backgroundTexture, grainTile, faceplateImage, faceplateExtras, printLayer, glowImage;
    juce::Rectangle<int> glowArea;
    FaceplateLease faceplate;
    float tunerFrequency = 0.0f, tunerCents = 0.0f;
    juce::String tunerNoteName;
    int tunerOctave = 0, tunerHoldTicks = 0;
    /** The display's face that the repaints asked for so far cover. */
    TunerFace shownTuner;
    float recentPitches[5]{};
    int numRecentPitches = 0;
    juce::Rectangle<int> headerArea, inputArea, compArea, outputArea, presetArea, tunerArea, panelArea;
    int dividerX[3]{};
    juce::StringArray userPresetNames;
    std::unique_ptr<juce::AlertWindow> saveDialog;
    /** Keeps the keyboard in the dialog's name field while the dialog is modal. */
    std::unique_ptr<ModalFocusKeeper> saveDialogFocus;
    /** The question before a preset is replaced, inside the view; empty while none is asked. */
    std::unique_ptr<juce::AlertWindow> replaceQuestion;
    std::unique_ptr<SettingsPanel> settingsPanel;
    std::unique_ptr<AudioPanel> audioPanel;
    juce::LookAndFeel* previousDefaultLookAndFeel = nullptr;
    juce::ComponentDragger windowDragger;
    bool isDraggingWindow = false;
    float renderScale = 2.0f;
    /** Set while the editor's size is changing: every paint draws the layers afresh instead of compositing them at
        each step of a drag. */
    bool paintDirectly = false;
    /** The layers composited at the device scale of the last paint. */
    ViewLayers layers;
    /** The scheme of the controls' colours, as applyControlColours last set them. */
    bool appliedLightMode = false;

private:
    void onTunerClicked();
    void onMuteClicked();
    void onBypassClicked();
    void onGrindSwitchChanged();
    void onSettingsClicked();
    void onPresetChosen (int itemId);
    void onPresetBoxChange();
    void onPrevPreset();
    void onNextPreset();
    void onSaveDialogResult (int result);
    void closeSaveDialog();
    /** Asks inside the view whether the preset of that name is to be replaced. */
    void askBeforeReplacing (const juce::String& name);
    void onReplaceConfirmed (int result, const juce::String& name);
    void savePresetAndRefresh (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeldorBassView)
};

/** A new attachment that binds a toggling button to a boolean parameter. */
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
makeButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
