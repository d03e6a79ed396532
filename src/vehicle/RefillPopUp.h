#pragma once
// The refuel offer, at a station or on the road when the tank ran dry: sells a refill for cash priced
// by the fuel left, or one through a rewarded video, and holds the car while it is open.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class RefillPopUp : public Behaviour {
public:
    static inline Ref<RefillPopUp> instance;

    Ref<SceneObject> emptyFuel;  // panel for an empty tank
    Ref<SceneObject> pump;       // panel with the price while fuel is left
    Ref<SceneObject> notEnoughCoinPopUp;
    Ref<SceneObject> pumpObject;  // the station that opened the offer, if any
    int price = 0;
    Ref<Text> priceText;
    Ref<Text> discriptionPrice;

    // At a station: remembers and hides it until the offer has been closed for a while.
    void FuelFinish(Ref<SceneObject> pumpIcon);
    // On the road, when the tank ran dry.
    void FuelFinish();
    void Buy();
    void Cancel();
    void WatchVideo();
    void refill();
    void activePumpImage();

    // A full tank of an empty one costs this; otherwise the price falls with each whole percent left.
    static constexpr int kFullPrice = 100;
    // How long a station stays hidden after its offer closed.
    static constexpr float kStationBackSeconds = 8;

private:
    void open(bool atStation);
    void rewardRefill();
};
