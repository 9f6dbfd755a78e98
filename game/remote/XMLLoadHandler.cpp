/*
 * Reads two XML documents and spreads their values over AdManager and AllAdsHandler. The common
 * document comes through DataHandler a frame after the start and ends in ReadAllCommonXmlData; the
 * category document comes through remote::Fetch and ends in ReadMenuAdXmlData, which also starts
 * the picture downloads. Both readers apply values as they go and catch the ReadStop thrown by the
 * helpers, so what was applied before a bad piece stays. Callbacks carry handles, because this
 * component or AdManager may be gone when an answer arrives.
 */
#include "game/remote/XMLLoadHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <system_error>
#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/web/PictureCheck.h"
#include "game/remote/MoreGamesHandler.h"
#include "game/remote/MenuAdPageHandler.h"
#include "game/remote/RemoteFetch.h"
#include "game/session/AdManager.h"
#include "game/session/AllAdsHandler.h"

// StorageHost and LocationUrl go through AdManager::ResolveHost before use. PackageId has two more
// uses in the category document: it is the name of this game's own element there, and a link
// containing it is taken as promoting this game and left out.
PE_COMPONENT(XMLLoadHandler, eng::Component) {
  t.Field("StorageHost", &XMLLoadHandler::StorageHost);
  t.Field("LocationUrl", &XMLLoadHandler::LocationUrl);
  t.Field("PackageId", &XMLLoadHandler::PackageId);
}

namespace {

// The slot counts are also the highest numbers looked for: mimg1 to mimg9, mgImgLink1 to
// mgImgLink10, video1 to video3. An attribute with a higher number is ignored without stopping the
// reading.
constexpr std::size_t kMenuAdSlots = 9;
constexpr std::size_t kMoreGamesSlots = 10;
constexpr int kVideoSlots = 3;
constexpr std::size_t kMenuAdPages = 5;
const std::string kVideoExtension = ".MP4";
// Longer names are refused: no promotion needs one, and most file systems stop at 255 bytes.
constexpr std::size_t kMaxFileName = 128;

// Reading a document stops at the first piece that is missing or does not parse.
struct ReadStop {
  std::string why;
};

// An element whose attributes are read once: the readers ask each element for several names.
struct Element {
  // Not explicit, so that the result of RequiredChild can be passed straight to Required. It also
  // runs for optional elements that are missing; the bool conversion tells those apart.
  Element(eng::XmlElement e) : node(e), attributes(e.Attributes()) {}
  explicit operator bool() const { return bool(node); }
  std::optional<std::string_view> AttributeView(const eng::XmlName& name) const { return attributes.Get(name); }
  std::string Name() const { return node.Name(); }

  eng::XmlElement node;
  eng::XmlAttributes attributes;
};

// The result is a view, not a copy, so it has to be used or copied while the text behind it still
// stands.
std::string_view Required(const Element& e, const eng::XmlName& attribute) {
  if (auto v = e.AttributeView(attribute)) return *v;
  throw ReadStop{e.Name() + " has no " + std::string(attribute.Text())};
}

eng::XmlElement RequiredChild(const eng::XmlChildren& children, const eng::XmlName& name) {
  if (eng::XmlElement c = children.Get(name)) return c;
  throw ReadStop{"no " + std::string(name.Text()) + " element"};
}

[[noreturn]] void NotWhole(std::string_view text, std::string_view what) {
  throw ReadStop{std::string(what) + " \"" + std::string(text) + "\" is not a whole number"};
}

int ParseInt(std::string_view text, std::string_view what) {
  // The short numbers of a document are read here; longer ones (leading zeros, or near the
  // limits of an int) by the library, which knows where an int ends.
  const char* p = text.data();
  const char* end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Nine digits reach 999999999 at most, which fits an int, so no overflow check is needed in the
  // loop. For "-12" the sign is skipped, the value goes 1, 12, and -12 is returned. An empty text
  // or a lone "-" has no digits left here and falls through to the library, which refuses it.
  if (p != end && end - p <= 9) {
    unsigned value = 0;
    for (; p != end; ++p) {
      const unsigned digit = unsigned(*p) - '0';
      // The subtraction is unsigned, so characters below '0' wrap to huge values and this one
      // comparison catches both sides of the digit range.
      if (digit > 9) NotWhole(text, what);
      value = value * 10 + digit;
    }
    return negative ? -int(value) : int(value);
  }
  int value = 0;
  // Starts again from the front of the text, sign included. The test on `q` refuses a number
  // followed by anything else, and `ec` one too large for an int.
  auto [q, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || q != end || text.empty()) NotWhole(text, what);
  return value;
}

// Whether the text is a decimal number; the values read this way have no effect in this game.
void CheckDecimal(std::string_view text, std::string_view what) {
  // Plain digits with at most one point, as the documents write them, are numbers; anything
  // else is left to the library.
  std::size_t i = text.starts_with('-') ? 1 : 0, digits = 0;
  bool point = false, plain = text.size() <= 24;
  for (; plain && i < text.size(); ++i) {
    // A point counts here only after a digit and before a further character: "0.5" is settled by
    // this loop, while ".5", "5." and "1e3" go on to from_chars.
    if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else if (text[i] == '.' && !point && digits > 0 && i + 1 < text.size())
      point = true;
    else
      plain = false;
  }
  if (plain && digits > 0) return;
  float value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty())
    throw ReadStop{std::string(what) + " \"" + std::string(text) + "\" is not a number"};
}

// Each piece goes to `add` as it is read, so a bad piece leaves the ones before it applied.
template <class Add>
void ParseList(std::string_view text, std::string_view what, Add&& add) {
  if (text.empty()) throw ReadStop{std::string(what) + " is empty"};
  // The pieces are a few digits each: looked for byte by byte, in the one pass that reads them.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_') continue;
    add(ParseInt(text.substr(start, i - start), what));
    start = i + 1;
  }
  // The last piece has no '_' behind it, so it is read after the loop. "3_7_12" gives 3, 7 and 12;
  // "3_" gives 3 and then stops on the empty piece, with 3 already added.
  add(ParseInt(text.substr(start), what));
}

// Absent and malformed differ: a missing attribute gives nothing and lets the caller keep its old
// value, but one that is present and not a whole number stops the reading.
std::optional<int> OptionalInt(const Element& e, const eng::XmlName& attribute) {
  if (auto v = e.AttributeView(attribute)) return ParseInt(*v, attribute.Text());
  return std::nullopt;
}

// The attributes named `prefix` + k (k = 1 to N, written without leading zeros) of one element,
// found in one pass over its attributes; slot k - 1 holds the value of `prefix` + k.
template <std::size_t N>
struct Numbered {
  // Slot i is set when bit i of `found` is; the others are left unwritten, so a gathering writes
  // only what it finds.
  struct Slots {
    bool Has(std::size_t i) const { return (found >> i) & 1u; }
    // Valid only for a slot for which Has is true; the pointer and size of any other slot were
    // never written.
    std::string_view operator[](std::size_t i) const { return {text[i], size[i]}; }
    // The first value of a slot is the one kept, as a lookup by name finds it.
    void Keep(std::size_t i, std::string_view value) {
      if (Has(i)) return;
      found |= 1u << i;
      text[i] = value.data();
      size[i] = value.size();
    }
    std::uint32_t found = 0;
    std::array<const char*, N> text;
    std::array<std::size_t, N> size;
  };
  // `found` has 32 bits, one for each slot.
  static_assert(N <= 32);
  Slots first, second;
};

// A name prefix with the key of its first (up to) eight bytes, worked out once.
struct Prefix {
  // For "mimg" the mask covers four bytes, 0xFFFFFFFF; for "mgImgLink", nine characters long, it
  // is all ones and the key holds "mgImgLin". Lengths of eight and more are split off because
  // shifting a 64-bit value by 64 is undefined. The mask keeps the low bytes, so XmlNameKey must
  // put the first characters there. `text` has to stay declared before `key` and `mask`, which are
  // worked out from it.
  consteval Prefix(const char* text)
      : text(text),
        key(eng::XmlNameKey(this->text.substr(0, this->text.size() < 8 ? this->text.size() : 8))),
        mask(this->text.size() >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * this->text.size())) - 1) {}
  std::string_view text;
  std::uint64_t key;
  std::uint64_t mask;
};

// The slot (k - 1) of a parser's name that is `prefix` + k, k from 1 to N without leading zeros;
// -1 for any other name.
template <std::size_t N>
int NumberedSlot(const char* name, std::uint64_t key, const Prefix& prefix) {
  // Most names are turned away by their key, which holds the first eight bytes of the name.
  if ((key & prefix.mask) != prefix.key) return -1;
  // The key covers eight bytes at most, so the ninth letter of "mgImgLink" still has to be
  // compared here. Names must end in a zero byte: it matches no prefix character, so a name
  // shorter than the prefix stops the loop there.
  for (char c : prefix.text)
    if (*name++ != c) return -1;
  if (*name < '1' || *name > '9') return -1;
  std::size_t k = 0;
  // Leaving as soon as k passes N also keeps k from overflowing on a long run of digits. With N =
  // 9, "mimg3" gives slot 2, "mimg10" leaves when k becomes 10, "mimg03" was refused by its
  // leading zero and "mimg3x" fails the end test below.
  for (; *name >= '0' && *name <= '9'; ++name)
    if ((k = k * 10 + std::size_t(*name - '0')) > N) return -1;
  return *name == '\0' ? int(k) - 1 : -1;
}

template <std::size_t N>
Numbered<N> NumberedAttributes(const eng::XmlElement& e, const Prefix& first, const Prefix& second) {
  Numbered<N> found;
  // The value comes as a callable, so it is fetched only for a name that fits one of the prefixes.
  // The second prefix is tried only when the first did not fit.
  auto visit = [&](const char* name, std::uint64_t key, auto value) {
    if (int k = NumberedSlot<N>(name, key, first); k >= 0)
      found.first.Keep(std::size_t(k), value());
    else if (int j = NumberedSlot<N>(name, key, second); j >= 0)
      found.second.Keep(std::size_t(j), value());
  };
  const eng::XmlAttributes table = e.Attributes();
  // A table that is not complete cannot be relied on to hold every attribute, so the element
  // itself is walked and the keys are worked out on the way.
  if (!table.Complete()) {
    e.ForEachAttribute([&](std::string_view name, std::string_view value) {
      visit(name.data(), eng::XmlNameKey(name), [value] { return value; });
    });
    return found;
  }
  for (std::size_t i = 0; i < table.Count(); ++i)
    visit(table.NameAt(i), table.KeyAt(i), [&] { return *table.ValueAt(i); });
  return found;
}

// Fills a list of strings in place: the strings already there are overwritten, so a reading that
// finds what the last one found allocates nothing. The list ends with what was added, also when
// reading stops early.
class ListFill {
 public:
  explicit ListFill(std::vector<std::string>& list) : list_(list) {}
  // Cuts off what is left of the last reading: with five old strings and two added, the list ends
  // with two. It runs on a thrown ReadStop as well. It cannot lengthen the list, since Add keeps
  // n_ within its size.
  ~ListFill() { list_.resize(n_); }
  ListFill(const ListFill&) = delete;
  ListFill& operator=(const ListFill&) = delete;
  void Add(std::string_view value) {
    if (n_ < list_.size())
      list_[n_].assign(value);
    else
      list_.emplace_back(value);
    ++n_;
  }
  // While the list is being filled its own size() may still count old strings, so the number read
  // so far has to be asked for here.
  std::size_t Count() const { return n_; }

 private:
  std::vector<std::string>& list_;
  std::size_t n_ = 0;
};

// A list's value as it is logged, "****** RotationType[0]=2".
void LogListValue(std::string_view name, int index, int value) {
  constexpr std::string_view kStart = "****** ";
  char text[96];
  // Leaves room for the rest of the line: the start takes 7 characters and the name at most 57,
  // which makes 64. The brackets, the equals sign and two numbers of up to 12 characters add 27,
  // so 91 of the 96 are used at most.
  if (name.size() > sizeof text - kStart.size() - 32) name = name.substr(0, sizeof text - kStart.size() - 32);
  char* p = std::copy(kStart.begin(), kStart.end(), text);
  p = std::copy(name.begin(), name.end(), p);
  *p++ = '[';
  p = std::to_chars(p, p + 12, index).ptr;
  *p++ = ']';
  *p++ = '=';
  p = std::to_chars(p, p + 12, value).ptr;
  eng::Log(std::string_view(text, std::size_t(p - text)));
}

const std::string kSameIdentifierLine = "----------found same identifier";
const std::string kNoIdentifierLine = "bundle identifier node not found";
const std::string kLoadedLine = "XML downloaded successfully";

// False while no hook is set, so callers go on as if there were no welcome page.
bool WelcomePageShowing() {
  return AdManager::Parts.IsWelcomePageShowing && AdManager::Parts.IsWelcomePageShowing();
}

// The preference holds text, not a flag; a player with nothing stored counts as new.
bool ReturningPlayer() { return eng::prefs().GetString(AdManager::kIsGotWelcomeGift, "false") == "true"; }

// A downloaded picture as a texture: a local file is used where it is, a remote one is cached
// in the data folder first.
std::shared_ptr<eng::Texture> PictureOf(const remote::Fetched& f, const std::string& address,
                                        const std::string& cacheName) {
  if (!f.localFile.empty()) return eng::Texture::FromFile(f.localFile);
  // Only a whole picture of a sane size is kept; anything else a host sends is dropped here.
  std::string why;
  if (!eng::CheckPictureBytes(f.body, &why)) {
    eng::LogWarning("remote configuration: " + address + " is not a usable picture (" + why + "); entry skipped");
    return nullptr;
  }
  const std::filesystem::path& dir = eng::services().dataDir;
  if (dir.empty()) return nullptr;
  const std::filesystem::path folder = dir / "promotions";
  std::error_code ec;
  // The error is not looked at here: if the folder could not be made, the write below fails and is
  // logged.
  std::filesystem::create_directories(folder, ec);
  // The cache name comes from the slot, such as "menuad1", so a new picture replaces the one kept
  // for that slot before.
  const std::filesystem::path file = folder / cacheName;
  if (!remote::WriteFileAtomically(file, f.body)) {
    eng::LogWarning("remote configuration: cannot keep the picture " + file.string());
    return nullptr;
  }
  return eng::Texture::FromFile(file);
}

}  // namespace

// The hook holds a bare `this`, so it must not outlive the component; Destroyed takes it out
// again.
void XMLLoadHandler::Created() {
  instance = this;
  AdManager::Parts.IsXmlDataLoaded = [this] { return IsXmlDataLoaded; };
}

void XMLLoadHandler::Destroyed() {
  // If another component has become `instance` in the meantime, the hook is that one's, and
  // clearing it would cut off its answer.
  if (instance.get() == this) AdManager::Parts.IsXmlDataLoaded = nullptr;
}

// A category document at a file address is fetched and read inside LoadMenuAdXML, before the
// common document is asked for. ReadMenuAdXmlData can therefore not count on values from the
// common document of this start.
void XMLLoadHandler::Started() {
  IsXmlDataLoaded = false;
  LoadMenuAdXML();
  StartRoutine(LoadAllCommonXMLNew());
}

eng::Routine XMLLoadHandler::LoadAllCommonXMLNew() {
  co_await eng::NextFrame{};
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  DataHandler& data = *DataHandlerRef;
  data.xmlUrl = ads->ResolveHost(StorageHost);
  data.locationUrl = ads->ResolveHost(LocationUrl);
  data.packageId = PackageId;
  // The handle goes into both callbacks: the first lets the loader ask whether this component
  // still exists, the second tests it before touching `this`.
  eng::Handle<XMLLoadHandler> alive(this);
  data.LoadData(ads->AllCommonUrl, false, [alive] { return bool(alive); },
                [this, alive](std::shared_ptr<eng::XmlDocument> doc, bool unreadable) {
                  if (alive) CommonLoaded(std::move(doc), unreadable);
                });
}

void XMLLoadHandler::CommonLoaded(std::shared_ptr<eng::XmlDocument> doc, bool unreadable) {
  // An unreadable document changes nothing, and IsXmlDataLoaded stays as it was. A missing one,
  // handled next, raises the flag and sets the initial ad index, so a failed download counts as
  // finished with the values already held.
  if (unreadable) return;
  if (!doc) {
    eng::Log("XML downloading error");
    IsXmlDataLoaded = true;
    if (AdManager* ads = AdManager::instance.get()) ads->SetInitialAdIndex(true);
    return;
  }
  eng::Log(kLoadedLine);
  // MainNode is looked up in the document that common_ holds, so the two have to change together.
  common_ = std::move(doc);
  MainNode = common_->Root("GameData");
  ReadAllCommonXmlData();
}

// Returns true only when the whole document was read. A stop part way returns false and leaves
// IsXmlDataLoaded as it was, with the values before the bad piece applied and the later ones still
// from before.
bool XMLLoadHandler::ReadAllCommonXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return false;
  AllAdsHandler* all = AllAdsHandler::instance.get();
  try {
    if (!MainNode) throw ReadStop{"no GameData element"};
    const eng::XmlChildren kids = MainNode.Children();
    const Element popUps = RequiredChild(kids, "PopUpLvls");
    // Each list is cleared just before its attribute is read, because ParseList appends. A missing
    // or bad attribute thus leaves the list empty or holding the pieces before the bad one.
    ads->RatingPopInLevels.clear();
    ParseList(Required(popUps, "RateInLvls"), "RateInLvls", [&](int v) { ads->RatingPopInLevels.push_back(v); });
    ads->SharingPopInLevels.clear();
    ParseList(Required(popUps, "ShareInLvls"), "ShareInLvls", [&](int v) { ads->SharingPopInLevels.push_back(v); });
    ads->Watchvideoupgradelevelcomplete.clear();
    ParseList(Required(popUps, "Unlockupgradevideo"), "Unlockupgradevideo",
              [&](int v) { ads->Watchvideoupgradelevelcomplete.push_back(v); });

    const Element coins = RequiredChild(kids, "Coins");
    ads->RateCoins = ParseInt(Required(coins, "RateCoins"), "RateCoins");
    ads->ShareCoins = ParseInt(Required(coins, "ShareCoins"), "ShareCoins");

    // Stays 0 when there is no FBAds element. The rotation list further down depends on it, so
    // this element has to be read first.
    int fbOn = 0;
    if (const Element fb{kids.Get("FBAds")}; fb) {
      fbOn = ParseInt(Required(fb, "On"), "FBAds On");
      if (all) all->IsFBAdsOn = fbOn;
      if (fbOn == 1) {
        // The value is not kept, but its absence still stops the reading when ads of this kind are
        // on.
        Required(fb, "Normal");
        const std::string_view rewarded = Required(fb, "Rewarded");
        if (all) all->FBRewardedID = rewarded;
      }
    } else if (all) {
      all->IsFBAdsOn = 0;
    }

    if (const Element tovra{kids.Get("TovraAds")}; tovra) {
      if (auto id = tovra.AttributeView("ID"); id && all) all->TovraGameID = *id;
    }

    if (const Element review{kids.Get("AppReview")}; review)
      ads->IsAppReviewOn = ParseInt(Required(review, "On"), "AppReview On");
    else
      ads->IsAppReviewOn = 0;

    const Element adType = RequiredChild(kids, "AdType");
    int index = 0;
    ParseList(Required(adType, "RotationType"), "RotationType",
              [&](int v) { LogListValue("RotationType", index++, v); });
    ads->RotationVideoAdsList.clear();
    index = 0;
    ParseList(Required(adType, "RotationRewardType"), "RotationRewardType", [&](int v) {
      LogListValue("RotationRewardType", index++, v);
      // Type 4 is logged but kept out of the list while FBAds is off or missing: "2_4_1" then
      // gives 2 and 1. The log index still counts it.
      if (v == 4 && fbOn == 0) return;
      ads->RotationVideoAdsList.push_back(v);
    });

    const Element desc = RequiredChild(kids, "Desc");
    ads->RateDesc = Required(desc, "RateDesc");
    ads->ShareDesc = Required(desc, "ShareDesc");

    const Element delays = RequiredChild(kids, "Addelay");
    // These delays are checked and not stored. A bad one still matters, since it stops the reading
    // before the share link, the page settings and the videos below.
    for (const eng::XmlName& name : {eng::XmlName("lcaddelay"), eng::XmlName("lfaddelay"),
                                     eng::XmlName("prelfdelay"), eng::XmlName("upldelay")})
      CheckDecimal(Required(delays, name), name.Text());
    if (auto v = delays.AttributeView("AdCallDelay")) CheckDecimal(*v, "AdCallDelay");
    ParseInt(Required(delays, "Addelay"), "Addelay");
    ParseInt(Required(delays, "AdStartdelay"), "AdStartdelay");

    ads->ShareUrl = Required(RequiredChild(kids, "shareLink"), "urlFB");

    const Element adIn = RequiredChild(kids, "AdIn");
    ParseList(Required(adIn, "pages"), "pages", [](int) {});
    ParseInt(Required(adIn, "startFrom"), "startFrom");
    if (auto v = OptionalInt(adIn, "moregames")) ads->IsMoreGamesOn = *v;
    if (auto v = OptionalInt(adIn, "IsMenuAdOnlyOnce")) ads->IsMenuAdOnlyOnce = *v;
    ads->SetInitialAdIndex(true);
    if (auto pages = adIn.AttributeView("MenuAdInPages")) {
      std::size_t i = 0;
      ParseList(*pages, "MenuAdInPages", [&](int v) {
        // Pieces past the fifth are parsed but dropped. A shorter list leaves the remaining
        // entries as they were: "1_0" changes the first two only.
        if (i < kMenuAdPages) ads->MenuAdInPages[i] = v;
        ++i;
      });
      // With a first entry of 0 the menu scene is opened from here; with 1 it is opened by
      // LoadMenuAd once the first picture is in place. The welcome page and new players hold back
      // both.
      if (ads->MenuAdInPages[0] == 0 && !WelcomePageShowing() && ReturningPlayer()) {
        eng::Log("xml load handler call menuscene medu ad disabled case");
        ads->StartRoutine(ads->OpenMenuScene(AdManager::kFirstSceneWait, true));
      }
    }

    if (const Element games{kids.Get("GamesAds")}; games) ReadVideoAds(games.node, "GameVideoFileName_", false);
    // Cleared even when the document has no MiniGamesAds element, so videos of an earlier reading
    // do not linger. The downloaded list must be empty before ReadVideoAds, because DownloadVideo
    // appends to it.
    ads->MiniGameAdsVidoLinkList.clear();
    ads->MiniGameAdsLinkToList.clear();
    ads->MiniGameAdsDownloadedIndexList.clear();
    if (const Element mini{kids.Get("MiniGamesAds")}; mini) {
      if (auto v = mini.AttributeView("AdSessionStartCount")) ParseInt(*v, "AdSessionStartCount");
      if (auto v = mini.AttributeView("AdStartdelay")) ParseInt(*v, "AdStartdelay");
      ReadVideoAds(mini.node, "MiniGameVideoFileName_", true);
    }
  } catch (const ReadStop& stop) {
    eng::LogWarning("remote configuration: reading the common document stopped: " + stop.why);
    return false;
  }
  IsXmlDataLoaded = true;
  return true;
}

void XMLLoadHandler::ReadVideoAds(eng::XmlElement node, const std::string& keyPrefix, bool mini) {
  AdManager* ads = AdManager::instance.get();
  std::vector<std::string> videos, links;
  for (int k = 1; k <= kVideoSlots; ++k)
    if (auto v = node.Attribute("video" + std::to_string(k))) videos.push_back(*v);
  // The number of videos found also limits the links and file names looked for: with three videos,
  // videoLink1 to videoLink3 and FileName1 to FileName3.
  const int n = int(videos.size());
  for (int k = 1; k <= n; ++k)
    if (auto v = node.Attribute("videoLink" + std::to_string(k))) links.push_back(*v);
  // The lists are stored before the loop below, because DownloadVideo takes its address from
  // MiniGameAdsVidoLinkList.
  if (mini) {
    ads->MiniGameAdsVidoLinkList = videos;
    ads->MiniGameAdsLinkToList = links;
  }
  for (int k = 1; k <= n; ++k) {
    auto name = node.Attribute("FileName" + std::to_string(k));
    if (!name) continue;
    // Checked before the bookkeeping, so a refused name does not reach the preferences and no
    // older file is deleted on its account.
    if (!VideoFile(*name + kVideoExtension)) continue;
    // Must come before DownloadVideo, which finds the file name in the preferences under this key.
    // Its index counts from 0 and the keys from 1, hence k - 1 below.
    VideoFileBookkeeping(*name, keyPrefix + std::to_string(k));
    if (mini) DownloadVideo(k - 1);
  }
}

std::optional<std::filesystem::path> XMLLoadHandler::VideoFile(const std::string& name) {
  const std::filesystem::path& dir = eng::services().dataDir;
  if (dir.empty()) return std::nullopt;
  // The limit includes the extension, so 124 characters are left for the name in the document.
  auto file = name.size() <= kMaxFileName ? eng::FileInDataFolder(dir, name) : std::nullopt;
  if (!file) eng::LogWarning("remote configuration: refused the video file name \"" + name + "\"; entry skipped");
  return file;
}

void XMLLoadHandler::VideoFileBookkeeping(const std::string& fileName, const std::string& key) {
  eng::Prefs& prefs = eng::prefs();
  const std::string newName = fileName + kVideoExtension;
  // Read before the new name is stored over it. When the two are equal no file is touched, so a
  // video fetched earlier is found again by DownloadVideo. When "a.MP4" gives way to "b.MP4", the
  // file "a.MP4" is removed.
  const std::string previous = prefs.GetString(key, "");
  prefs.SetString(key, newName);
  std::error_code ec;
  if (!previous.empty() && previous != newName) {
    // The stored name is checked too: the store may have been edited.
    if (auto old = eng::FileInDataFolder(eng::services().dataDir, previous);
        old && std::filesystem::is_regular_file(*old, ec)) {
      eng::Log("*********************************** delete file");
      std::filesystem::remove(*old, ec);
    }
  }
  // With no name on record, a file that already bears the new name is not known to belong to this
  // entry; it is removed and so will be fetched afresh.
  if (previous.empty()) {
    if (auto stale = VideoFile(newName); stale && std::filesystem::is_regular_file(*stale, ec))
      std::filesystem::remove(*stale, ec);
  }
}

void XMLLoadHandler::DownloadVideo(int index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= int(ads->MiniGameAdsVidoLinkList.size())) return;
  const std::string name = eng::prefs().GetString("MiniGameVideoFileName_" + std::to_string(index + 1), "");
  const auto path = VideoFile(name);
  if (!path) return;
  std::error_code ec;
  // A file that is already there counts as downloaded without asking the network. Names under this
  // key change only through VideoFileBookkeeping, which has run just before in ReadVideoAds.
  if (std::filesystem::is_regular_file(*path, ec)) {
    ads->MiniGameAdsDownloadedIndexList.push_back(index);
    return;
  }
  const auto address = remote::AddressFromDocument(ads->AllCommonUrl, ads->MiniGameAdsVidoLinkList[std::size_t(index)]);
  if (!address) {
    eng::LogWarning("remote configuration: refused the promotion video address \"" +
                    ads->MiniGameAdsVidoLinkList[std::size_t(index)] + "\"");
    return;
  }
  eng::Handle<AdManager> manager(ads);
  // The kind has to be Bytes: for a file address FetchLocal then fills `body`, which is written
  // out below, whereas Picture would leave it empty. The callback uses no `this`, so the video is
  // still kept if this component has gone.
  remote::Fetch(*address, remote::kMaxVideoBytes, eng::WebKind::Bytes,
                [manager, index, file = *path](remote::Fetched f) {
                  if (!f.ok) {
                    eng::Log("****************** Video download error");
                    eng::LogWarning("remote configuration: promotion video " + std::to_string(index + 1) + ": " + f.error);
                    return;
                  }
                  if (!remote::WriteFileAtomically(file, f.body)) {
                    eng::LogWarning("remote configuration: cannot write " + file.string());
                    return;
                  }
                  // Added only once the file is in place under its final name. Downloads may
                  // finish in any order, so the list is not sorted.
                  if (manager) manager->MiniGameAdsDownloadedIndexList.push_back(index);
                });
}

void XMLLoadHandler::LoadMenuAdXML() {
  AdManager* ads = AdManager::instance.get();
  if (!ads || ads->MenuAdUrl.empty()) return;
  // A document on this device needs no connection, so only other addresses are held back by the
  // test.
  if (!remote::IsLocalAddress(ads->MenuAdUrl) && !AdManager::isWifi_OR_Data_Availble()) {
    eng::Log("No Internet Connection to get XML data");
    return;
  }
  eng::Handle<XMLLoadHandler> alive(this);
  remote::Fetch(ads->MenuAdUrl, remote::kMaxDocumentBytes, eng::WebKind::Text, [this, alive](remote::Fetched f) {
    if (!alive) return;
    if (!f.ok) {
      eng::Log("---------- error DoSomething");
      eng::LogWarning("remote configuration: the category document was not fetched: " + f.error);
      return;
    }
    category_ = std::make_shared<eng::XmlDocument>();
    // A parse error is logged and the reading goes on with what Root finds; if that is nothing,
    // ReadMenuAdXmlData stops at its first test.
    if (!category_->Parse(f.body)) eng::Log("----------------Error loading :\n" + category_->Error());
    MainMenuAdNode = category_->Root("games");
    ReadMenuAdXmlData();
  });
}

// Gives a document that may be parsed into. A use count other than 1 means someone else still
// holds the spare, and parsing into it would change the text under them, so a new one is made.
eng::XmlDocument& XMLLoadHandler::SpareDocument() {
  if (!spare_ || spare_.use_count() != 1) spare_ = std::make_shared<eng::XmlDocument>();
  return *spare_;
}

bool XMLLoadHandler::ReadCommonDocument(std::string_view text) {
  // A text that does not parse leaves the document read last in place.
  if (!SpareDocument().Parse(text)) return false;
  // The document read before becomes the spare for the next call. MainNode still refers to that
  // one until the next line, so it has to be looked up again before reading.
  std::swap(common_, spare_);
  MainNode = common_->Root("GameData");
  return ReadAllCommonXmlData();
}

bool XMLLoadHandler::ReadCategoryDocument(std::string_view text) {
  const bool parsed = SpareDocument().Parse(text);
  // Unlike the common document, this one takes its place even when the text did not parse. What
  // can be found is still read, as the call comes before `parsed` in the condition, but the result
  // is then false.
  std::swap(category_, spare_);
  MainMenuAdNode = category_->Root("games");
  return ReadMenuAdXmlData() && parsed;
}

bool XMLLoadHandler::IsFoundInList(std::string_view link) const {
  const AdManager* ads = AdManager::instance.get();
  return IsFoundInList(link, ads ? ads->MenuAdLinkTo.size() : 0);
}

// `listed` limits the search to the links of the current reading, since the strings behind them
// may be left from the last one. A link containing PackageId counts as found whatever the list
// holds, which keeps this game from promoting itself.
bool XMLLoadHandler::IsFoundInList(std::string_view link, std::size_t listed) const {
  if (link.find(PackageId) != std::string_view::npos) {
    eng::Log(kSameIdentifierLine);
    return true;
  }
  const AdManager* ads = AdManager::instance.get();
  if (!ads) return false;
  // The listed link has to contain the new one, not the other way round: with "abcd" listed, "abc"
  // is found, but with "abc" listed, "abcd" is not.
  for (std::size_t i = 0; i < listed && i < ads->MenuAdLinkTo.size(); ++i)
    if (ads->MenuAdLinkTo[i].find(link) != std::string::npos) return true;
  return false;
}

bool XMLLoadHandler::ReadMenuAdXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return false;
  // Done before anything can stop the reading, so that no old textures are left beside links that
  // have changed.
  ads->MenuAdTextures.clear();
  bool moreGames = false;
  {
    // Both lists start empty; the strings of the last reading are written over.
    ListFill images(ads->MenuAdImgLink), links(ads->MenuAdLinkTo);
    try {
      if (!MainMenuAdNode) throw ReadStop{"no games element"};
      const eng::XmlChildren kids = MainMenuAdNode.Children();
      // This game's own element bears its package name; without one, "common" supplies MgLink and
      // exitLink but adds no picture of its own.
      eng::XmlElement pagesNode = kids.Get(eng::XmlName::Of(PackageId));
      const bool own = bool(pagesNode);
      if (!own) {
        eng::Log(kNoIdentifierLine);
        pagesNode = RequiredChild(kids, "common");
      }
      const Element pages(pagesNode);
      if (own) {
        const std::string_view link = Required(pages, "linkto");
        // An own picture takes the first place in both lists, ahead of the numbered ones. "mimg"
        // is asked for only when the link is kept, so its absence does no harm otherwise.
        if (!IsFoundInList(link, links.Count())) {
          images.Add(Required(pages, "mimg"));
          links.Add(link);
        }
      }
      const bool portrait = ads->Game_Resolution == AdManager::GameResolution::Portrait;
      const eng::XmlElement orientation = RequiredChild(kids, portrait ? eng::XmlName("Portrait") : eng::XmlName("LandScape"));
      const auto menuAds = NumberedAttributes<kMenuAdSlots>(orientation, "mimg", "linkto");
      for (std::size_t i = 0; i < kMenuAdSlots; ++i) {
        if (!menuAds.first.Has(i)) continue;
        // Slots go in pairs: mimg3 without linkto3 stops the reading, while linkto3 without mimg3
        // was passed over above.
        if (!menuAds.second.Has(i)) throw ReadStop{orientation.Name() + " has no linkto" + std::to_string(i + 1)};
        // Skipping here leaves both lists untouched, so that an index means the same promotion in
        // each. If slots 1, 2 and 3 hold links A, B and A, the third is dropped and two entries
        // remain.
        if (IsFoundInList(menuAds.second[i], links.Count())) continue;
        images.Add(menuAds.first[i]);
        links.Add(menuAds.second[i]);
      }
      // A stop here comes after the picture lists were filled: they keep their new entries, but no
      // textures are set up and no download starts.
      ads->MgLink = Required(pages, "MgLink");
      ads->ExitLink = Required(pages, "exitLink");
      if ((MoreGamesNode = kids.Get("moregames"))) {
        const auto games = NumberedAttributes<kMoreGamesSlots>(MoreGamesNode, "mgImgLink", "mgLinkto");
        // Image j goes with the j-th store link of the slots up to the number of images (there are
        // never more links than images); a pair whose link promotes this game goes from both lists.
        std::array<std::uint8_t, kMoreGamesSlots> imgs, tos;
        std::size_t nImgs = 0, nTos = 0;
        for (std::size_t k = 0; k < kMoreGamesSlots; ++k)
          if (games.first.Has(k)) imgs[nImgs++] = std::uint8_t(k);
        for (std::size_t k = 0; k < nImgs; ++k)
          if (games.second.Has(k)) tos[nTos++] = std::uint8_t(k);
        ListFill imgList(ads->MgImgLinkList), toList(ads->MgLinkToList);
        for (std::size_t j = 0; j < nImgs; ++j) {
          if (j < nTos) {
            const std::string_view link = games.second[tos[j]];
            // Leaves before either Add, so image and link go together. With three pairs of which
            // the second promotes this game, both lists end with the first and third.
            if (link.find(PackageId) != std::string_view::npos) continue;
            toList.Add(link);
          }
          imgList.Add(games.first[imgs[j]]);
        }
        moreGames = true;
      }
    } catch (const ReadStop& stop) {
      eng::LogWarning("remote configuration: reading the category document stopped: " + stop.why);
      return false;
    }
  }
  // The ListFill objects are gone by now and have trimmed their lists, so the sizes used from here
  // on are final. Without a moregames element the earlier lists and pictures stay as they are.
  if (moreGames) {
    // The empty slots must exist before the download starts: DownloadImg checks its index against
    // them, and a picture on this device fills its slot within the call.
    ads->MgImgList.assign(ads->MgImgLinkList.size(), nullptr);
    if (!ads->MgImgLinkList.empty()) DownloadImg(0);
  }
  ads->MenuAdTextures.assign(ads->MenuAdImgLink.size(), nullptr);
  // Only the first picture is asked for here; its callback asks for the others.
  if (!ads->MenuAdImgLink.empty() && !ads->MenuAdImgLink[0].empty()) LoadMenuAd(0);
  return true;
}

void XMLLoadHandler::LoadMenuAd(int index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= int(ads->MenuAdImgLink.size())) return;
  auto address = remote::AddressFromDocument(ads->MenuAdUrl, ads->MenuAdImgLink[std::size_t(index)]);
  if (!address) {
    eng::Log("menuAd not loaded=refused address " + ads->MenuAdImgLink[std::size_t(index)]);
    return;
  }
  // The callback holds no copy of the address: the answer names it.
  remote::Fetch(std::move(*address), remote::kMaxPictureBytes, eng::WebKind::Picture,
                [this, manager = eng::Handle<AdManager>(ads), index, alive = eng::Handle<XMLLoadHandler>(this)](
                    remote::Fetched f) {
                  AdManager* ads = manager.get();
                  // A newer reading may have cleared or shortened the list while this picture was
                  // on its way.
                  if (!ads || index >= int(ads->MenuAdTextures.size())) return;
                  if (!f.ok) {
                    eng::Log("menuAd not loaded=" + f.error);
                    return;
                  }
                  auto picture = PictureOf(f, f.url, "menuad" + std::to_string(index + 1));
                  if (!picture) return;
                  ads->MenuAdTextures[std::size_t(index)] = picture;
                  // The steps below belong to the first picture. A first picture that is refused,
                  // fails or is unusable returns earlier, so the others are then not requested.
                  if (index != 0) return;
                  if (MenuAdPageHandler* page = MenuAdPageHandler::instance.get()) page->ShowPicture(picture);
                  ads->SetCurrentMenuAdIndex();
                  if (ads->MenuAdInPages[0] == 1 && !WelcomePageShowing() && ReturningPlayer())
                    ads->StartRoutine(ads->OpenMenuScene(AdManager::kFirstSceneWait, true));
                  // Tested this late because the steps above need only AdManager, while LoadMenuAd
                  // is a call on this component.
                  if (!alive) return;
                  for (int i = 1; i < int(ads->MenuAdImgLink.size()); ++i) LoadMenuAd(i);
                });
}

// Looks for another entry with the same address whose picture is already loaded and returns its
// index, or -1. An entry whose own download failed has no picture and is passed over, so the
// address is tried again.
int XMLLoadHandler::IsFoundMGLink(int index) const {
  const AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= int(ads->MgImgLinkList.size())) return -1;
  for (int i = 0; i < int(ads->MgImgLinkList.size()); ++i)
    if (i != index && ads->MgImgLinkList[std::size_t(i)] == ads->MgImgLinkList[std::size_t(index)] &&
        i < int(ads->MgImgList.size()) && ads->MgImgList[std::size_t(i)])
      return i;
  return -1;
}

void XMLLoadHandler::DownloadImg(int index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= int(ads->MgImgLinkList.size()) || index >= int(ads->MgImgList.size())) return;
  NextMGIndex = index + 1;
  // Carries the chain on after a picture was loaded, shared, refused or lost. With three remote
  // pictures, NextMGIndex is 1, 2 and then 3, and the panel is built at 3. Pictures on this device
  // finish inside the nested DownloadImg, so the outer calls see 3 as well when they resume, which
  // is why IsCreatedMGList is tested.
  auto next = [this, index](AdManager& ads) {
    if (NextMGIndex < int(ads.MgLinkToList.size())) DownloadImg(NextMGIndex);
    MoreGamesHandler* panel = MoreGamesHandler::instance.get();
    if (panel && !panel->IsCreatedMGList && NextMGIndex >= int(ads.MgImgList.size()))
      panel->CreateMGList(int(ads.MgImgList.size()));
    (void)index;
  };
  // Entries with the same address share one texture, and the second needs no download.
  if (const int same = IsFoundMGLink(index); same >= 0) {
    ads->MgImgList[std::size_t(index)] = ads->MgImgList[std::size_t(same)];
    next(*ads);
    return;
  }
  auto address = remote::AddressFromDocument(ads->MenuAdUrl, ads->MgImgLinkList[std::size_t(index)]);
  if (!address) {
    eng::LogWarning("remote configuration: refused the more-games picture address " +
                    ads->MgImgLinkList[std::size_t(index)]);
    // The slot stays empty, but the chain has to go on or the pictures behind it would not be
    // asked for.
    next(*ads);
    return;
  }
  remote::Fetch(std::move(*address), remote::kMaxPictureBytes, eng::WebKind::Picture,
                [manager = eng::Handle<AdManager>(ads), index, next, alive = eng::Handle<XMLLoadHandler>(this)](
                    remote::Fetched f) {
                  AdManager* ads = manager.get();
                  // `next` uses `this`, so the component has to be alive too; if it is not, the
                  // chain ends here.
                  if (!ads || !alive || index >= int(ads->MgImgList.size())) return;
                  if (f.ok) {
                    ads->MgImgList[std::size_t(index)] = PictureOf(f, f.url, "moregames" + std::to_string(index + 1));
                  } else {
                    eng::LogWarning("remote configuration: more-games picture " + std::to_string(index + 1) + ": " +
                                    f.error);
                  }
                  // Runs after a failed download as well, so one lost picture does not hold up the
                  // rest.
                  next(*ads);
                });
}
