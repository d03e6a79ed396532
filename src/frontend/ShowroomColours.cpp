/*
 * Keeps a mark on the stored body colour's swatch and lends a locked colour to the car on show
 * while its purchase is asked. PreviewColour saves the body and its present colour before painting
 * it; endPreview puts that colour back. The update, the disabling and the next preview all go
 * through endPreview, so one preview at most is pending.
 */
#include "frontend/ShowroomColours.h"

#include "frontend/VehicleSelection.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

void ShowroomColours::onStart() { mark(Prefs::current().getInt(PrefKeys::kSelectedVehicleColor, 0)); }

void ShowroomColours::onUpdate() {
    // An unset popup counts as closed, so a preview then lasts only until the next update.
    if (previewed_ && !(purchasePopUp && purchasePopUp->activeInHierarchy())) endPreview();
}

void ShowroomColours::onDisable() { endPreview(); }

void ShowroomColours::mark(int index) {
    for (std::size_t i = 0; i < selectedMarks.size(); ++i)
        setActiveIfSet(selectedMarks[i], static_cast<int>(i) == index);
}

void ShowroomColours::ColourChosen(int index) { mark(index); }

void ShowroomColours::PreviewColour(int index) {
    // Any earlier preview is undone first, or `before_` would save a borrowed colour as the car's
    // own.
    endPreview();
    VehicleSelection* screen = selection.get();
    if (!screen) {
        Log::error("ShowroomColours: no vehicle screen to preview a colour on");
        return;
    }
    const int car = screen->Counter;
    if (index < 0 || static_cast<std::size_t>(index) >= screen->vehicleColorList.size() || car < 0 ||
        static_cast<std::size_t>(car) >= screen->vehicleBodyList.size() || !screen->vehicleBodyList[car]) {
        Log::errorf("ShowroomColours: no colour {} or body of car {} to preview", index, car);
        return;
    }
    Ref<MeshRenderer> body = screen->vehicleBodyList[car]->getComponent<MeshRenderer>();
    if (!body) return;
    before_ = body->material().colour;
    body->material().colour = screen->vehicleColorList[index];
    previewed_ = body;
}

void ShowroomColours::endPreview() {
    // A destroyed body gives null here and is skipped; clearing the reference makes a repeated
    // call harmless.
    if (MeshRenderer* body = previewed_.get()) body->material().colour = before_;
    previewed_ = nullptr;
}

REGISTER_CLASS(ShowroomColours, Behaviour) {
    c.field("selection", &ShowroomColours::selection);
    c.field("purchasePopUp", &ShowroomColours::purchasePopUp);
    c.field("selectedMarks", &ShowroomColours::selectedMarks);
    c.handler("ColourChosen", &ShowroomColours::ColourChosen);
    c.handler("PreviewColour", &ShowroomColours::PreviewColour);
}
