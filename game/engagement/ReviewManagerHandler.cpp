/*
 * Chains two asynchronous store calls: a request yields a ticket, and that ticket launches the
 * form. OpenReivew raises inFlow_ before the request, and either a failed request or the launch's
 * answer lowers it, so a call made in between is dropped, not queued.
 */
#include "game/engagement/ReviewManagerHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

PE_COMPONENT(ReviewManagerHandler, eng::Component) { t.Method("OpenReivew", &ReviewManagerHandler::OpenReivew); }

void ReviewManagerHandler::Created() { _instance = this; }

void ReviewManagerHandler::OpenReivew() {
  eng::Log("Review Manager Handler OpenReview");
  if (inFlow_) return;
  inFlow_ = true;
  _reviewManager = eng::services().review;
  // Both callbacks hold a handle instead of `this`, so an answer arriving after the component is
  // gone finds null and stops there.
  eng::Handle<ReviewManagerHandler> self(this);
  _reviewManager->RequestReviewFlow([self](bool ok, int errorCode, eng::ReviewTicket ticket) {
    ReviewManagerHandler* handler = self.get();
    if (!handler) return;
    if (!ok) {
      eng::Log("---------- Review RequestReviewFlow got an error=" + eng::ReviewErrorName(errorCode));
      handler->inFlow_ = false;
      return;
    }
    handler->_playReviewInfo = ticket;
    eng::services().review->LaunchReviewFlow(ticket, [self](bool launched, int launchError) {
      ReviewManagerHandler* h = self.get();
      if (!h) return;
      h->_playReviewInfo.reset();
      h->inFlow_ = false;
      if (!launched)
        eng::Log("---------- Review LaunchReviewFlow got an error=" + eng::ReviewErrorName(launchError));
      else
        eng::Log("---------- Review launchFlowOperation may be success");
    });
  });
}
