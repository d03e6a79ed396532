#pragma once
// The showroom's colours as a player reads them: a mark on the colour the game paints the car with,
// and a locked colour tried on the car on show while its purchase is asked, put back as it was once
// the question closes (bought or not: buying a colour does not choose it). Nothing of it is stored.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"

class MeshRenderer;
class VehicleSelection;

class ShowroomColours : public Behaviour {
public:
    Ref<VehicleSelection> selection;
    Ref<SceneObject> purchasePopUp;               // the preview lasts while it is shown
    std::vector<Ref<SceneObject>> selectedMarks;  // per colour: shown on the chosen one only

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    // Wired beside each swatch's own click: the mark moves to the colour just chosen.
    void ColourChosen(int index);
    // Wired beside each locked colour's buy click: the car on show wears `index` for now.
    void PreviewColour(int index);

private:
    void mark(int index);
    void endPreview();
    Ref<MeshRenderer> previewed_;
    Colour before_{};
};
