#pragma once
// The store popup: slides in each time a store object starts and closes on its back buttons. In the
// main menu it is a copy of a template, destroyed on close; elsewhere it is shown and hidden.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class PositionTween;

class Store : public Behaviour {
public:
    Ref<PositionTween> tweenPos;  // set in the scene

    void onStart() override;

    void BackBtnClicked();
    void Back_BtnClicked();
};
