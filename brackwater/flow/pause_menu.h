#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The menu of the pause level. Its object's children are its entries, top to bottom: the
// first resumes the play, each further one changes to the level at its place in "Levels".
// Up and Down (or the pad's up and down) choose, Enter or A confirms, Escape, P, B or Start
// resume. The choice goes out as the menu events that the play level's pause listens to.
class PauseMenu : public core::Component {
    RTTI_DECLARE_TYPE(PauseMenu)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    // Raises the event of the selected entry, once.
    void confirm();
    void resume();

    std::vector<resource::Interface<space::Level>> mLevels;
    std::size_t selected = 0;
    bool chosen = false; // the menu has answered; the pause closes it
    // The frame the menu opened in. A menu opened by a focus loss runs in that same frame, and
    // the press that came with the loss (Escape, P, Start) was meant to open it, not to answer.
    std::uint64_t opened_frame = 0;

private:
    std::size_t entry_count() const;
    void highlight();
};
