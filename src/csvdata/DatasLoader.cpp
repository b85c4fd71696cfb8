/*
 * Loads the four tables in turn behind a flag, which is set before the first load, so repeated
 * calls return at once.
 */
#include "csvdata/DatasLoader.h"

#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"

namespace CsvData {

void DatasLoader::LoadAllData() {
    if (loaded) return;
    loaded = true;
    TbBoxList::LoadData();
    TbDailyLevelList::LoadData();
    TbFeedbackOptionList::LoadData();
    TbJourneyList::LoadData();
}

}  // namespace CsvData
