// The SDL face's events: keys by their place on the keyboard, typed text, pads through
// SDL's game controller API (plugged in and out at any time), and the window's own.
#include <algorithm>

#include "platform/input.h"
#include "scancodes.h"
#include "sdl_state.h"

namespace {

// SDL's pad buttons as the core names them; COUNT for the ones it has no use for.
PadControl padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadControl::A;
        case SDL_CONTROLLER_BUTTON_B: return PadControl::B;
        case SDL_CONTROLLER_BUTTON_X: return PadControl::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadControl::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadControl::BACK;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadControl::GUIDE;
        case SDL_CONTROLLER_BUTTON_START: return PadControl::START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadControl::LEFT_STICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadControl::RIGHT_STICK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadControl::LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadControl::RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadControl::UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadControl::DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::RIGHT;
        default: return PadControl::COUNT;
    }
}

// Slots count from 1, which leaves 0 to mean that no open pad has this id. A slot without a
// controller is passed over whatever its id.
int padSlot(const SdlInput& input, SDL_JoystickID id) {
    for (int slot = 1; slot <= MAX_PADS; ++slot)
        if (input.pads[static_cast<size_t>(slot)].controller && input.pads[static_cast<size_t>(slot)].id == id) return slot;
    return 0;
}

void padAdded(SdlInput& input, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // An added pad comes with its device index, which shifts as pads come and go; the later events
    // carry the instance id, so that is what the slot keeps.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (padSlot(input, id) != 0) return;  // the pads there at the start are announced too
    // The first free slot is taken, so a pad plugged in after another left gets its place. When
    // all are in use the new one is ignored.
    for (int slot = 1; slot <= MAX_PADS; ++slot) {
        SdlPad& pad = input.pads[static_cast<size_t>(slot)];
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        // A failed open leaves the controller null, so the slot still counts as free.
        pad.id = pad.controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller)) : -1;
        return;
    }
}

void padRemoved(Pc& pc, SdlInput& input, SDL_JoystickID id) {
    int slot = padSlot(input, id);
    if (slot == 0) return;
    // The core is told while the slot still holds the pad; emptying it afterwards frees it for the
    // next.
    hostPadGone(pc, slot);
    SdlPad& pad = input.pads[static_cast<size_t>(slot)];
    SDL_GameControllerClose(pad.controller);
    pad = SdlPad{};
}

// Stick positions -32768..32767 to -1..1.
double axisValue(const SDL_GameController* controller, SDL_GameControllerAxis axis) {
    // The range is uneven: -32768 / 32767 is slightly below -1 and is held at -1, while 32767
    // gives exactly 1.
    return std::max(-1.0, SDL_GameControllerGetAxis(const_cast<SDL_GameController*>(controller), axis) / 32767.0);
}

// SDL numbers 1 to 9, 0 and the period in one run, so two comparisons cover them; the keypad's
// Enter and arithmetic keys lie outside it.
bool isKeypad(SDL_Scancode code) { return code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD; }

// Alt+Enter, F12 and Pause are handled here and their presses do not reach hostKeyDown. Their
// repeats are dropped too, so holding one acts once; for other keys the repeat is passed on as a
// flag.
void keyDown(Pc& pc, SdlFace& face, const SDL_KeyboardEvent& key) {
    SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) toggleFullscreen(face.video);
        return;
    }
    if (code == SDL_SCANCODE_F12) {
        if (!key.repeat) hostScreenshot(pc);
        return;
    }
    if (code == SDL_SCANCODE_PAUSE) {
        if (!key.repeat) hostPauseKey(pc);
        return;
    }
    // Num Lock decides between a digit and a cursor key, as both come from the same physical key
    // and scan code.
    bool keypadDigit = isKeypad(code) && (key.keysym.mod & KMOD_NUM);
    hostKeyDown(pc, pcScanCodeFor(code), key.repeat != 0, keypadDigit);
}

void windowEvent(Pc& pc, SdlFace& face, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The game may have nothing new to present when the window is uncovered or resized, so
            // the last view is drawn again.
            presentVideo(face.video, face.video.lastView, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hostFocus(pc, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hostFocus(pc, false);
            break;
        default:
            break;
    }
}

}  // namespace

void openPads(SdlInput& input) {
    // Failing here leaves the face working without pads. Those already plugged in need no search,
    // since SDL announces them as added once the events are pumped.
    input.padsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void closePads(SdlInput& input) {
    // The controllers are closed before their subsystem is shut down. Emptying the slots and
    // clearing padsReady makes a second call do nothing.
    for (SdlPad& pad : input.pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    input.pads = {};
    if (input.padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    input.padsReady = false;
}

// Empties SDL's queue and hands each event on, to the core or to the face's own video and pads.
// Everything about pads depends on the slots filled by the added event; events from a pad without
// one are ignored.
void pumpEvents(Pc& pc, SdlFace& face) {
    SdlInput& input = face.input;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                hostQuit(pc);
                break;
            case SDL_KEYDOWN:
                keyDown(pc, face, event.key);
                break;
            case SDL_KEYUP:
                // Translated by the same table as the press, so both name the same PC key on any
                // layout.
                hostKeyUp(pc, pcScanCodeFor(event.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                // Typed characters come apart from the keys, already shaped by the player's
                // layout, and go from UTF-8 to the PC's code page 437.
                hostText(pc, codePage437FromUtf8(event.text.text));
                break;
            case SDL_WINDOWEVENT:
                windowEvent(pc, face, event.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures lost what they held: all of it again.
                face.video.picture.valid = false;
                presentVideo(face.video, face.video.lastView, true);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                padAdded(input, event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here which is an instance id, though for the added event above it is a device
                // index.
                padRemoved(pc, input, event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (int slot = padSlot(input, event.cbutton.which); slot != 0) {
                    PadControl control = padButton(event.cbutton.button);
                    if (control != PadControl::COUNT)
                        hostPadButton(pc, slot, control, event.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Only the left stick is used. A move of either axis sends both positions, read
                // now: if X changes while Y rests at 32767, the core gets the new X with Y as 1.
                if (int slot = padSlot(input, event.caxis.which); slot != 0 &&
                    (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                    SDL_GameController* controller = input.pads[static_cast<size_t>(slot)].controller;
                    hostPadStick(pc, slot, axisValue(controller, SDL_CONTROLLER_AXIS_LEFTX),
                                 axisValue(controller, SDL_CONTROLLER_AXIS_LEFTY));
                }
                break;
            default:
                break;
        }
    }
}
