#pragma once

namespace CsvData {

/// Loads the four tables up front, once per run (the loading screen calls it). A table that is used
/// before then loads itself.
class DatasLoader {
  public:
    static void LoadAllData();
    static bool IsLoaded() { return loaded; }
    /// Lets the next LoadAllData run again (tests).
    static void Reset() { loaded = false; }

  private:
    inline static bool loaded = false;
};

}  // namespace CsvData
