#pragma once

namespace Tavrin {

/// What one run of the game remembers from one visit of the home screen to the next. The app owns it
/// and hands it to every home scene it assembles.
struct HomeVisits {
    /// Set by the ways home from a journey level: the next home screen opens on the journey tab (once).
    bool showJourneyMap = false;
    /// Until the first home screen of the run has started: only that one waits for the remote settings
    /// (and may go on into the guided game).
    bool firstShow = true;
};

}  // namespace Tavrin
