/*
 * Fires the "Show" trigger through AnimatorHelper, which skips a missing or sleeping animator.
 */
#include "common/AutoShowPopup.h"

#include "common/AnimatorHelper.h"
#include "engine/Node.h"

namespace Tavrin {

void AutoShowPopup::OnEnable() {
    AnimatorHelper::SetTrigger(GetNode()->GetComponent<engine::Animator>(), "Show");
}

}  // namespace Tavrin
