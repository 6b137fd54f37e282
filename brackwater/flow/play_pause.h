#pragma once

namespace space {
class Space;
}

// Several things hold a play space still at once: the victory screen, the pause menu and each
// message about a lost controller. The space's own pause is a single switch, so each holder
// takes and gives back a hold here, and the space runs again only when the last hold is given
// back. Each holder gives back exactly the holds it took (at the latest in its shutdown).
void hold_pause(space::Space& space);
// Giving back a hold that was never taken changes nothing.
void release_pause(space::Space& space);
int pause_holds(const space::Space& space);
