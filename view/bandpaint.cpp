#include "view/bandpaint.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <typeinfo>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/largemem.h"
#include "interfaces/win/process.h"

namespace bandpaint {

namespace {

// Pixels a stroke may draw beyond its box: half the widest pen (16), the
// vertex marks (3) and rounding.
constexpr double kMargin = 12.0;

// Strokes looked ahead of the one drawn.
constexpr ptrdiff_t kAhead = 4;

// Rows [top, bottom) of the picture a stroke can touch; top >= bottom: none.
struct Rows {
  int top, bottom;
};

// Kinds whose drawing stays within their box (plus the margin) and shares
// nothing between threads but the line types' pens, made beforehand.
bool DrawnInBands(const CStroke& s) {
  const std::type_info& t = typeid(s);
  return t == typeid(CLine) || t == typeid(CArc) || t == typeid(CText) || t == typeid(CEllipse) ||
         t == typeid(CSpline) || t == typeid(CClosedSpline) || t == typeid(CBezeirCurve) ||
         t == typeid(CClosedBezeirCurve);
}

// The picture's pixels a stroke of a kind drawn in bands can touch:
// [left, right) x [top, bottom), unbounded (infinite or NaN) when unknown.
struct Reach {
  double left, top, right, bottom;
};
Reach ReachOf(const CStroke& s, const CViewInfo& view, double margin = kMargin) {
  constexpr double kAll = std::numeric_limits<double>::infinity();
  CDPoint lo, hi;
  if (!s.GetMinMax(lo, hi)) return {-kAll, -kAll, kAll, kAll};
  double x0, y0, x1, y1;
  view.PapToViewD(lo, x0, y0);
  view.PapToViewD(hi, x1, y1);
  // Glyphs may stand out of the text's block: a character height more.
  if (typeid(s) == typeid(CText)) margin += view.PapToViewLength(static_cast<const CText&>(s).GetHeight());
  return {std::floor(std::min(x0, x1) - margin), std::floor(std::min(y0, y1) - margin),
          std::ceil(std::max(x0, x1) + margin) + 1, std::ceil(std::max(y0, y1) + margin) + 1};
}

// False for a stroke not drawn in bands.
bool RowsOf(const CStroke& s, const CViewInfo& view, double margin, int height, Rows& out) {
  if (!DrawnInBands(s)) return false;
  const Reach r = ReachOf(s, view, margin);
  if (!std::isfinite(r.top) || !std::isfinite(r.bottom)) {
    out = {0, height};
    return true;
  }
  out.top = int(std::clamp(r.top, 0.0, double(height)));
  out.bottom = int(std::clamp(r.bottom, 0.0, double(height)));
  return true;
}

// The margin (pixels beyond its box) of a stroke drawn with `pen`: half its
// width, the vertex marks (3) when they are shown, and rounding; never more
// than kMargin.  A pen of paper measures keeps kMargin.
double PenMargin(const CPen* pen) {
  if (!pen || pen->HasLogicalMeasures()) return kMargin;
  const double marks = CStroke::IsShowVertex() && CStroke::IsDrawSymbol() ? 3.0 : 0.0;
  return std::min(kMargin, double((pen->GetWidth() + 1) / 2) + 2.0 + marks);
}

// The margins of the strokes of a paint, by the pen each is drawn with
// (CStroke::SelectPen): a narrow margin puts fewer strokes near a band's
// edge into both bands.  The pens must be made (MakePens).
struct Margins {
  std::vector<double> byLineType;  // the line type's pen
  double hilight = kMargin;        // a selected stroke's
  double other = kMargin;          // a line type not in the table: the black pen

  Margins(const CViewInfo& view, bool printing) {
    CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
    hilight = PenMargin(&thin);
    other = PenMargin(GetStockPen(BLACK_PEN));
    if (CLTypeArray* table = view.GetLTypeArray())
      for (int i = 0; i < table->GetSize(); ++i) {
        CLineType2* lt = table->GetLtype(i);
        byLineType.push_back(!lt ? other
                                 : PenMargin((CStroke::bReverseColor && !printing) ? lt->GetRevPen() : lt->GetPen()));
      }
  }
  double Of(const CStroke& s) const {
    if (s.GetSnap() > 0) return hilight;
    const int lt = s.GetProperty(PROP_LTYPE);
    return lt >= 0 && size_t(lt) < byLineType.size() ? byLineType[size_t(lt)] : other;
  }
};

// Memory of a paint kept for the next ones: new memory costs a fault on
// each of its pages, and memory given back to the system costs every thread
// of the process a flush of its page mappings.  Arrays of items of a plain
// type (not set to anything when made), one pool per use: a paint takes the
// arrays it needs (each thread of it a band picture, drawing all its bands
// in it) and gives them back; paints at the same time take different ones.
template <class T, int kUse>
class Kept {
 public:
  struct Array {
    std::unique_ptr<T[]> items;
    size_t size = 0;

    // Room for n items, the old ones not kept; new memory asked for in huge pages.
    T* Room(size_t n) {
      if (size < n) {
        items.reset();
        size = n + n / 4;  // the next paints' are a little larger or smaller
        items.reset(new T[size]);
        largemem::AdviseLarge(items.get(), items.get() + size);
      }
      return items.get();
    }
  };

  static Kept& Shared() {
    static Kept kept;
    return kept;
  }
  Array Take() {
    std::lock_guard lock(m_mutex);
    if (m_kept.empty()) return {};
    Array a = std::move(m_kept.back());
    m_kept.pop_back();
    return a;
  }
  void Give(Array a) {
    if (!a.items || a.size * sizeof(T) > kLargest) return;
    std::lock_guard lock(m_mutex);
    if (m_kept.size() < kKept) m_kept.push_back(std::move(a));
  }
  // Gives `a` back when it goes.
  struct Held {
    Array a = Shared().Take();
    ~Held() { Shared().Give(std::move(a)); }
  };

 private:
  // At most eight (band pictures: one per thread of a paint; the other
  // arrays: one per paint at the same time), each at most 64 MiB.
  static constexpr size_t kKept = 8, kLargest = size_t(64) << 20;
  std::mutex m_mutex;
  std::vector<Array> m_kept;
};
using BandPixels = Kept<uint32_t, 0>;
using StrokeRows = Kept<Rows, 1>;
using BandMembers = Kept<uint32_t, 2>;

// Pens are made on first use: make them all now, before the threads share them.
void MakePens(const CViewInfo& view) {
  CLTypeArray* table = view.GetLTypeArray();
  if (!table) return;
  for (int i = 0; i < table->GetSize(); ++i)
    if (CLineType2* lt = table->GetLtype(i)) {
      lt->GetPen();
      lt->GetRevPen();
    }
}

// Runs work(k) for k = 0 .. threads-1, k = 0 on the calling thread; while
// the others run, `poll` is called on the calling thread every few
// milliseconds.  An exception of any thread is thrown again here.
template <class Work>
void RunThreads(int threads, Work work, const std::function<void()>& poll) {
  std::mutex mutex;
  std::condition_variable cv;
  int running = threads - 1;
  std::exception_ptr error;
  std::vector<std::thread> pool;
  pool.reserve(size_t(threads - 1));
  for (int k = 1; k < threads; ++k)
    pool.emplace_back([&, k] {
      try {
        work(k);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
      }
      std::lock_guard lock(mutex);
      --running;
      cv.notify_all();
    });
  try {
    work(0);
  } catch (...) {
    std::lock_guard lock(mutex);
    if (!error) error = std::current_exception();
  }
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      if (poll) {
        lock.unlock();
        poll();
        lock.lock();
      }
      cv.wait_for(lock, std::chrono::milliseconds(2), [&] { return running == 0; });
    }
  }
  for (std::thread& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace

bool CanReach(const CStroke& s, const CViewInfo& view, int x0, int y0, int x1, int y1) {
  if (!DrawnInBands(s)) return true;
  const Reach r = ReachOf(s, view);
  // Comparisons with NaN are false: an unknown reach reaches.
  return !(r.right <= x0 || r.left >= x1 || r.bottom <= y0 || r.top >= y1);
}

bool ReachRect(const CStroke& s, const CViewInfo& view, double& left, double& top, double& right, double& bottom) {
  if (!DrawnInBands(s)) return false;
  const Reach r = ReachOf(s, view);
  if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
    return false;
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
  return true;
}

int DefaultThreads() {
  // The cores this process may run on (a process limited to some cores
  // gets no more from the others).  The load average is no guide: it
  // counts what waits on every core, also on cores this process cannot
  // use, and a band thread that waits its turn still gets its share; the
  // bands are handed out as threads come free, so a slow one holds back
  // only its own band.
  const int n = UsableCores();
  return std::clamp(n, 1, 8);
}

Result Paint(CDC& dc, CViewInfo& view, const std::vector<CStroke*>& strokes, int threads,
             const std::function<bool()>& stop, int stopEvery) {
  QImage* picture = GetImage(dc);
  if (!picture || picture->isNull() || picture->format() != QImage::Format_RGB32) return kDeclined;
  threads = std::max(threads, 1);
  const int width = picture->width(), height = picture->height();
  const size_t n = strokes.size();

  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> stopped{false};
  const int every = std::max(stopEvery, 1);
  auto askStop = [&] {
    if (stop && !stopped.load(std::memory_order_relaxed) && stop()) stopped = true;
  };

  // The rows each stroke can touch, found in parallel.
  MakePens(view);
  const Margins margins(view, dc.IsPrinting());
  StrokeRows::Held rowsHeld;
  Rows* const rows = rowsHeld.a.Room(n);
  std::atomic<bool> declined{false};
  RunThreads(
      threads,
      [&](int k) {
        const bool onCaller = std::this_thread::get_id() == caller;
        const size_t from = n * size_t(k) / size_t(threads), to = n * size_t(k + 1) / size_t(threads);
        for (size_t i = from; i < to && !declined.load(std::memory_order_relaxed); ++i) {
          if ((i - from) % size_t(every) == size_t(every) - 1) {
            if (onCaller) askStop();
            if (stopped.load(std::memory_order_relaxed)) return;
          }
          if (!RowsOf(*strokes[i], view, margins.Of(*strokes[i]), height, rows[i])) declined = true;
        }
      },
      askStop);
  if (declined) return kDeclined;
  if (stopped) return kStopped;

  // Bands handed out as threads come free, three per thread, of shrinking
  // shares of the strokes: a thread that gets less of a core, or a part of
  // the drawing that takes longer, then holds back only a small last band
  // (a stroke near a band's edge is drawn in both bands: a few bands more
  // cost little).  Band b covers rows [edge[b], edge[b + 1]); the first
  // `threads` bands share half the strokes, counted at their middle rows,
  // the next 30 % and the last 20 % (at least a row each; equal shares when
  // the picture has too few rows).  Each band's strokes in store order.
  const int bandCount = std::clamp(threads * 3, 1, std::max(height, 1));
  std::vector<double> below(size_t(bandCount) + 1, 0.0);  // share of the strokes above edge b
  {
    static constexpr double kRound[3] = {0.5, 0.3, 0.2};
    const bool rounds = bandCount == threads * 3;
    for (int b = 0; b < bandCount; ++b)
      below[size_t(b) + 1] = below[size_t(b)] + (rounds ? kRound[b / threads] / threads : 1.0 / bandCount);
  }
  std::vector<int> edge(size_t(bandCount) + 1, height);
  {
    std::vector<size_t> perRow(size_t(height) + 1, 0);
    size_t total = 0;
    for (const Rows& r : std::span<const Rows>(rows, n))
      if (r.top < r.bottom) {
        ++perRow[size_t((r.top + r.bottom - 1) / 2)];
        ++total;
      }
    edge[0] = 0;
    size_t sum = 0;
    int y = 0;
    for (int b = 1; b < bandCount; ++b) {
      const size_t share = size_t(std::llround(double(total) * below[size_t(b)]));
      while (y < height && sum + perRow[size_t(y)] <= share) sum += perRow[size_t(y++)];
      // Room for the bands still to come, and no band without rows.
      y = std::clamp(y, edge[size_t(b) - 1] + 1, height - (bandCount - b));
      edge[size_t(b)] = y;
      sum = 0;
      for (int k = 0; k < y; ++k) sum += perRow[size_t(k)];
    }
  }
  // The band of each row, and each band's strokes in store order: counted
  // and placed in parts on several threads (part k's strokes of a band
  // after those of the parts before it).
  std::vector<int> bandOfRow(size_t(std::max(height, 1)), 0);
  for (int b = 0; b < bandCount; ++b)
    std::fill(bandOfRow.begin() + edge[size_t(b)], bandOfRow.begin() + edge[size_t(b) + 1], b);
  const size_t parts = size_t(threads);
  auto partOf = [&](size_t k, size_t& from, size_t& to) {
    from = n * k / parts;
    to = n * (k + 1) / parts;
  };
  std::vector<size_t> counts(parts * size_t(bandCount), 0);  // part k, band b at k * bandCount + b
  RunThreads(
      threads,
      [&](int k) {
        size_t from, to;
        partOf(size_t(k), from, to);
        // Counted apart from the other threads' counts (no shared cache lines).
        std::vector<size_t> count(size_t(bandCount), 0);
        for (size_t i = from; i < to; ++i)
          if (rows[i].top < rows[i].bottom)
            for (int b = bandOfRow[size_t(rows[i].top)], last = bandOfRow[size_t(rows[i].bottom - 1)]; b <= last; ++b)
              ++count[size_t(b)];
        std::copy(count.begin(), count.end(), counts.begin() + ptrdiff_t(size_t(k) * size_t(bandCount)));
      },
      nullptr);
  std::vector<size_t> start(size_t(bandCount) + 1, 0);
  std::vector<size_t> place(parts * size_t(bandCount), 0);  // where part k's first stroke of band b goes
  for (int b = 0; b < bandCount; ++b) {
    size_t at = start[size_t(b)];
    for (size_t k = 0; k < parts; ++k) {
      place[k * size_t(bandCount) + size_t(b)] = at;
      at += counts[k * size_t(bandCount) + size_t(b)];
    }
    start[size_t(b) + 1] = at;
  }
  BandMembers::Held membersHeld;
  uint32_t* const members = membersHeld.a.Room(start.back());
  RunThreads(
      threads,
      [&](int k) {
        size_t from, to;
        partOf(size_t(k), from, to);
        std::vector<size_t> at(place.begin() + ptrdiff_t(size_t(k) * size_t(bandCount)),
                               place.begin() + ptrdiff_t(size_t(k + 1) * size_t(bandCount)));
        for (size_t i = from; i < to; ++i)
          if (rows[i].top < rows[i].bottom)
            for (int b = bandOfRow[size_t(rows[i].top)], last = bandOfRow[size_t(rows[i].bottom - 1)]; b <= last; ++b)
              members[at[size_t(b)]++] = uint32_t(i);
      },
      nullptr);

  // What the strokes start from: the state of the full picture's context.
  CPen* pen = dc.GetCurrentPen();
  CBrush* brush = dc.GetCurrentBrush();
  CFont* font = dc.GetCurrentFont();
  const COLORREF textColor = dc.GetTextColor(), bkColor = dc.GetBkColor();
  const int bkMode = dc.GetBkMode(), rop = dc.GetROP2(), fillMode = dc.GetPolyFillMode();
  const UINT align = dc.GetTextAlign();
  const CPoint org = dc.GetViewportOrg();

  uchar* bits = picture->bits();  // detached here, before the threads write rows of it
  const qsizetype stride = picture->bytesPerLine();
  std::atomic<int> next{0};

  RunThreads(
      threads,
      [&](int) {
        const bool onCaller = std::this_thread::get_id() == caller;
        int drawn = 0;
        BandPixels::Held buffer;
        for (int b = next++; b < bandCount && !stopped.load(std::memory_order_relaxed); b = next++) {
          const int y0 = edge[size_t(b)], y1 = edge[size_t(b) + 1];
          if (y0 >= y1) continue;
          const uint32_t* first = members + start[size_t(b)];
          const uint32_t* last = members + start[size_t(b) + 1];
          // The band's picture holds each of its strokes whole.
          int top = y0, bottom = y1;
          for (const uint32_t* m = first; m != last; ++m) {
            top = std::min(top, rows[*m].top);
            bottom = std::max(bottom, rows[*m].bottom);
          }
          // The band's rows of the picture as they stand (the sheet and the
          // grid under the strokes), in memory of the thread's own: nothing
          // else draws there meanwhile.
          uint32_t* pixels = buffer.a.Room(size_t(width) * size_t(bottom - top));
          for (int y = top; y < bottom; ++y)
            std::memcpy(pixels + size_t(width) * size_t(y - top), bits + qsizetype(y) * stride, size_t(width) * 4);
          CDC band;
          DrawOnImage(band, QImage(reinterpret_cast<uchar*>(pixels), width, bottom - top, qsizetype(width) * 4,
                                   QImage::Format_RGB32));
          QImage* own = GetImage(band);
          if (!own || own->isNull()) throw std::bad_alloc();
          band.SelectObject(pen);
          band.SelectObject(brush);
          band.SelectObject(font);
          band.SetTextColor(textColor);
          band.SetBkColor(bkColor);
          band.SetBkMode(bkMode);
          band.SetROP2(rop);
          band.SetPolyFillMode(fillMode);
          band.SetTextAlign(align);
          band.SetViewportOrg(org.x, org.y - top);
          for (const uint32_t* m = first; m != last; ++m) {
            // A band's strokes lie apart in memory: the next ones are asked
            // for while this one is drawn.
            if (last - m > kAhead) {
              const char* ahead = reinterpret_cast<const char*>(strokes[m[kAhead]]);
              __builtin_prefetch(ahead);
              __builtin_prefetch(ahead + 64);
            }
            if (++drawn % every == 0) {
              if (onCaller) askStop();
              if (stopped.load(std::memory_order_relaxed)) return;
            }
            // The band's context goes with the band: no pen to put back.
            CObjManage::DrawStrokeKeepingPen(&band, &view, strokes[*m]);
          }
          own = GetImage(band);
          for (int y = y0; y < y1; ++y)
            std::memcpy(bits + qsizetype(y) * stride, own->constScanLine(y - top), size_t(width) * 4);
        }
      },
      askStop);
  return stopped ? kStopped : kDone;
}

}  // namespace bandpaint
