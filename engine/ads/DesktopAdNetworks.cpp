/*
 * Simulates three rewarded-video networks by playing local adverts on one shared screen. Load or
 * Initialize sets a countdown, Update runs it down by real seconds, and Show opens the network's
 * file when a video is ready. The screen calls back at the video's end and at its closing, which
 * become Rewarded (networks 2 and 4) and Closed events; a failed opening becomes ShowFailed.
 * DesktopAdNetworks builds and installs the set, and its Update must keep being called for loads
 * and adverts to progress.
 */
#include "engine/ads/DesktopAdNetworks.h"

#include <utility>

namespace eng {

namespace {

// A load's wait in seconds, or below 0 when it is never answered; Failing answers at once.
double LoadWait(AdReadiness readiness) {
  switch (readiness) {
    case AdReadiness::Ready: return 0;
    case AdReadiness::Slow: return kSlowLoadSeconds;
    case AdReadiness::Never:
    case AdReadiness::Failing: return -1;
  }
  return -1;
}

AdEvent Event(AdEventKind kind, int video = 0, std::string message = {}) {
  AdEvent e;
  e.kind = kind;
  e.video = video;
  e.message = std::move(message);
  return e;
}

AdEvent ClosedEvent(int video, bool completed) {
  AdEvent e = Event(AdEventKind::Closed, video);
  e.completed = completed;
  return e;
}

AdEvent RewardedEvent(int video) {
  AdEvent e = Event(AdEventKind::Rewarded, video);
  e.rewardType = "reward";
  e.rewardAmount = 1;
  return e;
}

}  // namespace

DesktopSharedVideoNetwork::DesktopSharedVideoNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file,
                                                     AdReadiness readiness)
    : screen_(std::move(screen)), file_(std::move(file)), readiness_(readiness) {}

void DesktopSharedVideoNetwork::Initialize(const std::string&) { initialized_ = true; }

int DesktopSharedVideoNetwork::Load(const std::string& unitId, const AdRequest&) {
  if (!initialized_) {
    Post(Event(AdEventKind::LoadFailed, 1, "not initialised"));
  } else if (unitId.empty()) {
    Post(Event(AdEventKind::LoadFailed, 1, "no ad unit id"));
  } else if (state_ == State::Loaded) {
    // A video already waiting is kept and reported again. A call while one is still loading posts
    // nothing of its own and shares the answer of that load, if one comes.
    Post(Event(AdEventKind::Loaded, 1));
  } else if (state_ == State::Idle) {
    if (readiness_ == AdReadiness::Failing) {
      Post(Event(AdEventKind::LoadFailed, 1, "no fill"));
    } else {
      state_ = State::Loading;
      loadLeft_ = LoadWait(readiness_);
    }
  }
  return 1;
}

void DesktopSharedVideoNetwork::Update(double realDt) {
  // A negative wait means no answer is due, so under Never the state stays Loading. A wait of 0
  // passes this test and is answered by the next Update, not inside Load.
  if (state_ != State::Loading || loadLeft_ < 0) return;
  loadLeft_ -= realDt;
  if (loadLeft_ > 0) return;
  state_ = State::Loaded;
  Post(Event(AdEventKind::Loaded, 1));
}

void DesktopSharedVideoNetwork::Show(const std::string&) {
  if (state_ != State::Loaded) {
    Post(Event(AdEventKind::ShowFailed, 1, "no video loaded"));
    return;
  }
  state_ = State::Idle;  // the shared video is used up by its show
  // The screen is shared and can outlive this network. The weak copy lets its callbacks find out
  // that the network has gone before they touch it.
  std::weak_ptr<bool> alive = alive_;
  bool opened = screen_->Open(
      file_, [this, alive] { if (alive.lock()) Post(RewardedEvent(1)); },
      [this, alive](bool completed) { if (alive.lock()) Post(ClosedEvent(1, completed)); });
  // The state went to Idle before the opening, so a failed one uses up the video too and another
  // Load is needed.
  if (!opened) {
    Post(Event(AdEventKind::ShowFailed, 1, screen_->error()));
    return;
  }
  // Open only stores the callbacks, and the screen runs them from later Update and Close calls, so
  // these two events are posted before any Rewarded or Closed.
  Post(Event(AdEventKind::Opened, 1));
  Post(Event(AdEventKind::Started, 1));
}

DesktopPlacementNetwork::DesktopPlacementNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file,
                                                 AdReadiness readiness)
    : screen_(std::move(screen)), file_(std::move(file)), readiness_(readiness) {}

void DesktopPlacementNetwork::Initialize(const std::string& gameId) {
  // Only the first call with a game id counts; a repeat would restart the countdown.
  if (gameId.empty() || initialized_) return;
  initialized_ = true;
  readyIn_ = LoadWait(readiness_);
}

// This rests on an exact 0: Update clamps the countdown there, while a negative value means no
// video will come. A wait of 5 with steps of 2 goes to 3, 1, then -1, which becomes 0.
bool DesktopPlacementNetwork::Ready() const { return initialized_ && readyIn_ == 0; }

void DesktopPlacementNetwork::Update(double realDt) {
  if (!initialized_ || readyIn_ <= 0) return;
  readyIn_ -= realDt;
  if (readyIn_ < 0) readyIn_ = 0;
}

void DesktopPlacementNetwork::Show(const std::string& placementId) {
  // The first matching reason wins. Failing must be tested before Ready, as its countdown is
  // negative too and would otherwise be reported as "no video ready". A show leaves the countdown
  // alone, so a ready network stays ready for the next one.
  std::string why = !initialized_                         ? "not initialised"
                    : placementId.empty()                 ? "no placement id"
                    : readiness_ == AdReadiness::Failing ? "no fill"
                    : !Ready()                            ? "no video ready"
                                                          : "";
  if (why.empty()) {
    std::weak_ptr<bool> alive = alive_;
    if (screen_->Open(file_, nullptr, [this, alive](bool completed) {
          if (alive.lock()) Post(ClosedEvent(0, completed));
        }))
      return;
    why = screen_->error();
  }
  Post(Event(AdEventKind::ShowFailed, 0, why));
}

DesktopVideoPerLoadNetwork::DesktopVideoPerLoadNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file,
                                                       AdReadiness readiness)
    : screen_(std::move(screen)), file_(std::move(file)), readiness_(readiness) {}

void DesktopVideoPerLoadNetwork::Initialize(const std::string&) { initialized_ = true; }

int DesktopVideoPerLoadNetwork::Load(const std::string& placementId, const AdRequest&) {
  // Numbers count up from 1, so events of an older load can't be mistaken for those of a newer
  // one. A failed load also takes a number and becomes the latest, which makes IsLoaded false even
  // if an earlier video is ready.
  int video = ++next_;
  latest_ = video;
  Video& v = videos_[video];
  if (!initialized_)
    Post(Event(AdEventKind::LoadFailed, video, "not initialised"));
  else if (placementId.empty())
    Post(Event(AdEventKind::LoadFailed, video, "no placement id"));
  else if (readiness_ == AdReadiness::Failing)
    Post(Event(AdEventKind::LoadFailed, video, "no fill"));
  else
    v.loadLeft = LoadWait(readiness_);
  return video;
}

bool DesktopVideoPerLoadNetwork::IsLoaded() const {
  auto it = videos_.find(latest_);
  return it != videos_.end() && it->second.loaded;
}

void DesktopVideoPerLoadNetwork::Update(double realDt) {
  // Post only queues the event, so a listener that calls Load or Dispose can't change the map
  // during this loop.
  for (auto& [number, v] : videos_) {
    if (v.loaded || v.loadLeft < 0) continue;
    v.loadLeft -= realDt;
    if (v.loadLeft > 0) continue;
    v.loaded = true;
    v.loadLeft = -1;
    Post(Event(AdEventKind::Loaded, number));
  }
}

void DesktopVideoPerLoadNetwork::Show(const std::string&) {
  int video = latest_;
  if (!IsLoaded()) {
    Post(Event(AdEventKind::ShowFailed, video, "no video loaded"));
    return;
  }
  videos_[video].loaded = false;
  // The test below checks this pointer first, because videos_ may be read only while the network
  // still exists.
  std::weak_ptr<bool> alive = alive_;
  // A disposed video sends nothing more.
  auto live = [this, alive, video] { return alive.lock() && videos_.count(video) > 0; };
  bool opened = screen_->Open(
      file_, [this, live, video] { if (live()) Post(RewardedEvent(video)); },
      [this, live, video](bool completed) { if (live()) Post(ClosedEvent(video, completed)); });
  if (!opened) {
    Post(Event(AdEventKind::ShowFailed, video, screen_->error()));
    return;
  }
  Post(Event(AdEventKind::Impression, video));
}

void DesktopVideoPerLoadNetwork::Dispose(int video) { videos_.erase(video); }

// Members are built in declaration order: the screen comes first because the networks share it,
// and the previous screen is read before the body replaces it.
DesktopAdNetworks::DesktopAdNetworks(const AdReadinessSettings& readiness, const HouseAdFiles& files)
    : screen_(std::make_shared<HouseAdScreen>()),
      two_(std::make_shared<DesktopSharedVideoNetwork>(screen_, files.two, readiness.two)),
      three_(std::make_shared<DesktopPlacementNetwork>(screen_, files.three, readiness.three)),
      four_(std::make_shared<DesktopVideoPerLoadNetwork>(screen_, files.four, readiness.four)),
      installed_(std::make_unique<ScopedAdNetworks>(two_, three_, four_)),
      previousScreen_(HouseAdScreen::Current()) {
  HouseAdScreen::SetCurrent(screen_.get());
}

DesktopAdNetworks::~DesktopAdNetworks() {
  // Abandon drops the callbacks, so an advert still on screen ends without a Closed event. The
  // earlier screen and networks then go back, so nested instances must be destroyed in the reverse
  // order of their creation.
  screen_->Abandon();
  HouseAdScreen::SetCurrent(previousScreen_);
  installed_.reset();
}

void DesktopAdNetworks::Update(double realDt) {
  two_->Update(realDt);
  three_->Update(realDt);
  four_->Update(realDt);
  screen_->Update(realDt);
}

}  // namespace eng
