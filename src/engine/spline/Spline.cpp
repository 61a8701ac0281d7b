#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Below this a direction or a length counts as zero.
constexpr double kTiny = 1e-12;
// The arc-length table behind uniform spacing has at least this many steps per segment, whatever the
// sample rate: on a quarter circle that spaces samples evenly to a few parts in a hundred thousand.
constexpr int kMinArcSteps = 64;
// A spline shorter than this (in world units) has no length: its points coincide.
constexpr double kMinLength = 1e-6;

double ClampPercent(double percent) {
  if (!(percent > 0.0)) return 0.0;  // also NaN
  return percent > 1.0 ? 1.0 : percent;
}

glm::dvec3 Bezier(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& p2, const glm::dvec3& p3,
                  double t) {
  const double u = 1.0 - t;
  return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

glm::dvec3 BezierDerivative(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& p2,
                            const glm::dvec3& p3, double t) {
  const double u = 1.0 - t;
  return 3.0 * u * u * (p1 - p0) + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (p3 - p2);
}

double LengthSquared(const glm::dvec3& v) {
  return glm::dot(v, v);
}
float LengthSquared(const glm::vec3& v) {
  return glm::dot(v, v);
}

// A unit vector perpendicular to `forward`, as close to `wanted` as possible; false when `wanted` is
// (nearly) parallel to it.
bool Perpendicular(const glm::vec3& wanted, const glm::vec3& forward, glm::vec3& out) {
  const glm::vec3 v = wanted - glm::dot(wanted, forward) * forward;
  if (LengthSquared(v) < 1e-10f) return false;
  out = glm::normalize(v);
  return true;
}

}  // namespace

void Spline::SetPoints(std::vector<SplinePoint> points) {
  points_ = std::move(points);
  Changed();
}

void Spline::AddPoint(const SplinePoint& point) {
  points_.push_back(point);
  Changed();
}

void Spline::SetType(SplineType type) {
  if (type_ == type) return;
  type_ = type;
  Changed();
}

void Spline::SetSampleMode(SampleMode mode) {
  if (sampleMode_ == mode) return;
  sampleMode_ = mode;
  Changed();
}

void Spline::SetSampleRate(int rate) {
  if (rate < 1) {
    Log::Warning("[Spline] Sample rate " + std::to_string(rate) + " is below 1; using 1.");
    rate = 1;
  }
  if (sampleRate_ == rate) return;
  sampleRate_ = rate;
  Changed();
}

void Spline::SetUpdateMode(SplineUpdateMode mode) {
  updateMode_ = mode;
  if (updateMode_ == SplineUpdateMode::Update && dirty_) Rebuild();
}

void Spline::Close() {
  if (closed_) return;
  closed_ = true;
  Changed();
}

void Spline::Break() {
  if (!closed_) return;
  closed_ = false;
  Changed();
}

int Spline::SegmentCount() const {
  const int count = PointCount();
  if (count < 2) return 0;
  return closed_ ? count : count - 1;
}

void Spline::Changed() {
  dirty_ = true;
  if (updateMode_ == SplineUpdateMode::Update) Rebuild();
}

glm::dvec3 Spline::SegmentPosition(int segment, double t) const {
  const SplinePoint& a = points_[static_cast<std::size_t>(segment)];
  const SplinePoint& b = points_[static_cast<std::size_t>(segment + 1) % points_.size()];
  if (type_ == SplineType::Linear) {
    return glm::mix(glm::dvec3(a.position), glm::dvec3(b.position), t);
  }
  return Bezier(glm::dvec3(a.position), glm::dvec3(a.tangent2), glm::dvec3(b.tangent), glm::dvec3(b.position),
                t);
}

glm::dvec3 Spline::SegmentDerivative(int segment, double t) const {
  const SplinePoint& a = points_[static_cast<std::size_t>(segment)];
  const SplinePoint& b = points_[static_cast<std::size_t>(segment + 1) % points_.size()];
  if (type_ == SplineType::Linear) return glm::dvec3(b.position) - glm::dvec3(a.position);
  return BezierDerivative(glm::dvec3(a.position), glm::dvec3(a.tangent2), glm::dvec3(b.tangent),
                          glm::dvec3(b.position), t);
}

SplineSample Spline::SampleSegment(int segment, double t) const {
  const SplinePoint& a = points_[static_cast<std::size_t>(segment)];
  const SplinePoint& b = points_[static_cast<std::size_t>(segment + 1) % points_.size()];
  SplineSample sample;
  sample.position = glm::vec3(SegmentPosition(segment, t));
  glm::dvec3 direction = SegmentDerivative(segment, t);
  if (LengthSquared(direction) < kTiny) {
    // A handle lying on its point makes the derivative vanish at that end while the curve still has a
    // direction there; a short chord finds it.
    constexpr double h = 1e-4;
    direction =
        SegmentPosition(segment, std::min(t + h, 1.0)) - SegmentPosition(segment, std::max(t - h, 0.0));
  }
  // A zero forward marks a degenerate sample; FinishFrames borrows a neighbour's.
  sample.forward = LengthSquared(direction) < kTiny ? glm::vec3(0.0f) : glm::vec3(glm::normalize(direction));
  sample.up = glm::mix(a.normal, b.normal, static_cast<float>(t));
  sample.size = glm::mix(a.size, b.size, static_cast<float>(t));
  return sample;
}

double Spline::SegmentParameterAt(int segment, double distance) const {
  const auto row = arc_.begin() + static_cast<std::ptrdiff_t>(segment) * (arcSteps_ + 1);
  const auto it = std::upper_bound(row, row + arcSteps_ + 1, distance);
  const int step = std::clamp(static_cast<int>(it - row) - 1, 0, arcSteps_ - 1);
  const double lo = row[step];
  const double span = row[step + 1] - lo;
  const double fraction = span > 0.0 ? std::clamp((distance - lo) / span, 0.0, 1.0) : 0.0;
  return (step + fraction) / arcSteps_;
}

void Spline::FinishFrames() {
  int firstGood = -1;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    if (LengthSquared(samples_[i].forward) > 0.0f) {
      firstGood = static_cast<int>(i);
      break;
    }
  }
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    SplineSample& sample = samples_[i];
    if (LengthSquared(sample.forward) == 0.0f) {
      if (firstGood < 0) {
        sample.forward = glm::vec3(0.0f, 0.0f, 1.0f);
      } else if (static_cast<int>(i) < firstGood) {
        sample.forward = samples_[static_cast<std::size_t>(firstGood)].forward;
      } else {
        sample.forward = samples_[i - 1].forward;
      }
    }
    // Up follows the points' normals, made perpendicular to forward. Where the normal runs along the curve
    // (a vertical climb) the previous sample's up keeps the frame from flipping.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (!Perpendicular(sample.up, sample.forward, up) &&
        !(i > 0 && Perpendicular(samples_[i - 1].up, sample.forward, up)) &&
        !Perpendicular(glm::vec3(0.0f, 1.0f, 0.0f), sample.forward, up)) {
      Perpendicular(glm::vec3(0.0f, 0.0f, 1.0f), sample.forward, up);
    }
    sample.up = up;
  }
}

void Spline::Rebuild() {
  dirty_ = false;
  samples_.clear();
  distances_.clear();
  pointPercents_.assign(points_.size(), 0.0);
  length_ = 0.0;
  const int segments = SegmentCount();
  cachedClosed_ = closed_ && segments > 0;
  if (points_.empty()) return;

  if (segments == 0) {
    const SplinePoint& point = points_.front();
    SplineSample sample;
    sample.position = point.position;
    glm::vec3 direction = point.tangent2 - point.position;
    if (LengthSquared(direction) < 1e-10f) direction = point.position - point.tangent;
    sample.forward = LengthSquared(direction) < 1e-10f ? glm::vec3(0.0f) : glm::normalize(direction);
    sample.up = point.normal;
    sample.size = point.size;
    samples_.push_back(sample);
    distances_.push_back(0.0);
    FinishFrames();
    return;
  }

  // Uniform spacing needs the curve's arc length as a function of its parameter: a table of cumulative
  // lengths at evenly spaced parameters of each segment, finer than the samples.
  const int rate = sampleRate_;
  const bool wantUniform = sampleMode_ == SampleMode::Uniform;
  std::vector<double> segmentLength(static_cast<std::size_t>(segments), 0.0);
  if (wantUniform) {
    arcSteps_ = rate * std::max(4, (kMinArcSteps + rate - 1) / rate);
    const std::size_t rowSize = static_cast<std::size_t>(arcSteps_) + 1;
    arc_.assign(static_cast<std::size_t>(segments) * rowSize, 0.0);
    for (int s = 0; s < segments; ++s) {
      double* row = arc_.data() + static_cast<std::size_t>(s) * rowSize;
      glm::dvec3 previous = SegmentPosition(s, 0.0);
      for (int m = 1; m <= arcSteps_; ++m) {
        const glm::dvec3 current = SegmentPosition(s, static_cast<double>(m) / arcSteps_);
        row[m] = row[m - 1] + glm::distance(previous, current);
        previous = current;
      }
      segmentLength[static_cast<std::size_t>(s)] = row[arcSteps_];
    }
  }

  // Distances are measured along the samples themselves, the polyline that Evaluate draws, so that a
  // follower moved by Travel covers on screen exactly the distance it was given.
  const std::size_t sampleCount = static_cast<std::size_t>(segments) * static_cast<std::size_t>(rate) + 1;
  samples_.reserve(sampleCount);
  distances_.reserve(sampleCount);
  glm::dvec3 previous = SegmentPosition(0, 0.0);
  double distance = 0.0;
  for (int s = 0; s < segments; ++s) {
    // Each segment starts on its control point, so a control point is always a sample; the last segment
    // also ends on one.
    const int lastSample = s == segments - 1 ? rate : rate - 1;
    for (int j = 0; j <= lastSample; ++j) {
      const double t = wantUniform
                           ? SegmentParameterAt(s, segmentLength[static_cast<std::size_t>(s)] * j / rate)
                           : static_cast<double>(j) / rate;
      const glm::dvec3 position = SegmentPosition(s, t);
      distance += glm::distance(previous, position);
      previous = position;
      SplineSample sample = SampleSegment(s, t);
      sample.percent = (s + t) / segments;
      samples_.push_back(sample);
      distances_.push_back(distance);
    }
  }
  length_ = distances_.back();
  if (length_ <= kMinLength) {
    // Rounding leaves coincident points a trace of length; such a spline has none, and no distance for
    // percent to be proportional to, so it keeps the parameter spacing.
    length_ = 0.0;
    std::fill(distances_.begin(), distances_.end(), 0.0);
  } else if (wantUniform) {
    for (std::size_t k = 0; k < samples_.size(); ++k) samples_[k].percent = distances_[k] / length_;
  }
  samples_.back().percent = 1.0;

  for (int i = 0; i < segments; ++i) {
    pointPercents_[static_cast<std::size_t>(i)] = samples_[static_cast<std::size_t>(i * rate)].percent;
  }
  if (!closed_) pointPercents_.back() = 1.0;
  FinishFrames();
}

int Spline::IntervalAt(double percent, double& t) const {
  const auto it = std::upper_bound(samples_.begin(), samples_.end(), percent,
                                   [](double p, const SplineSample& sample) { return p < sample.percent; });
  const int last = static_cast<int>(samples_.size()) - 2;
  const int interval = std::clamp(static_cast<int>(it - samples_.begin()) - 1, 0, last);
  const double lo = samples_[static_cast<std::size_t>(interval)].percent;
  const double span = samples_[static_cast<std::size_t>(interval) + 1].percent - lo;
  t = span > 0.0 ? std::clamp((percent - lo) / span, 0.0, 1.0) : 0.0;
  return interval;
}

void Spline::Interpolate(int interval, double t, SplineSample& result) const {
  const SplineSample& a = samples_[static_cast<std::size_t>(interval)];
  const SplineSample& b = samples_[static_cast<std::size_t>(interval) + 1];
  const float f = static_cast<float>(t);
  result.position = glm::mix(a.position, b.position, f);
  const glm::vec3 forward = glm::mix(a.forward, b.forward, f);
  result.forward = LengthSquared(forward) > 1e-10f ? glm::normalize(forward) : a.forward;
  // Across a corner forward turns faster than up; keep the pair perpendicular.
  if (!Perpendicular(glm::mix(a.up, b.up, f), result.forward, result.up) &&
      !Perpendicular(a.up, result.forward, result.up)) {
    result.up = a.up;
  }
  result.size = glm::mix(a.size, b.size, f);
  result.percent = a.percent + (b.percent - a.percent) * t;
}

void Spline::Evaluate(double percent, SplineSample& result) const {
  percent = ClampPercent(percent);
  if (samples_.size() < 2) {
    result = samples_.empty() ? SplineSample{} : samples_.front();
  } else {
    double t = 0.0;
    const int interval = IntervalAt(percent, t);
    Interpolate(interval, t, result);
  }
  result.percent = percent;
}

SplineSample Spline::Evaluate(double percent) const {
  SplineSample result;
  Evaluate(percent, result);
  return result;
}

glm::vec3 Spline::EvaluatePosition(double percent) const {
  return Evaluate(percent).position;
}

double Spline::DistanceAt(double percent) const {
  if (samples_.size() < 2) return 0.0;
  double t = 0.0;
  const std::size_t i = static_cast<std::size_t>(IntervalAt(ClampPercent(percent), t));
  return distances_[i] + (distances_[i + 1] - distances_[i]) * t;
}

double Spline::PercentAtDistance(double distance, bool forward) const {
  // Where several samples share a distance (a segment of zero length), moving forwards lands after them
  // and moving backwards before them, so a traveller never gets stuck on the spot.
  const auto it = forward ? std::upper_bound(distances_.begin(), distances_.end(), distance)
                          : std::lower_bound(distances_.begin(), distances_.end(), distance);
  if (it == distances_.end()) return samples_.back().percent;
  const std::size_t j = static_cast<std::size_t>(it - distances_.begin());
  if (j == 0 || distances_[j] == distance) return samples_[j].percent;
  const std::size_t i = j - 1;
  const double t = (distance - distances_[i]) / (distances_[j] - distances_[i]);
  return samples_[i].percent + (samples_[j].percent - samples_[i].percent) * t;
}

double Spline::CalculateLength(double from, double to) const {
  if (from > to) std::swap(from, to);
  return DistanceAt(to) - DistanceAt(from);
}

void Spline::Project(const glm::vec3& point, SplineSample& result, double from, double to,
                     [[maybe_unused]] int subdivisions) const {
  if (samples_.size() < 2) {
    Evaluate(0.0, result);
    return;
  }
  from = ClampPercent(from);
  to = ClampPercent(to);
  if (from > to) std::swap(from, to);
  double tFrom = 0.0;
  double tTo = 0.0;
  const int first = IntervalAt(from, tFrom);
  const int last = IntervalAt(to, tTo);

  // Every interval in range, not only those around the nearest sample: near a hairpin the nearest sample
  // can sit on the other arm than the nearest point.
  float best = std::numeric_limits<float>::infinity();
  int bestInterval = first;
  double bestT = tFrom;
  for (int i = first; i <= last; ++i) {
    const double lo = i == first ? tFrom : 0.0;
    const double hi = i == last ? tTo : 1.0;
    const glm::vec3& a = samples_[static_cast<std::size_t>(i)].position;
    const glm::vec3 ab = samples_[static_cast<std::size_t>(i) + 1].position - a;
    const float abLength = LengthSquared(ab);
    double t = abLength > 0.0f ? static_cast<double>(glm::dot(point - a, ab) / abLength) : lo;
    t = std::clamp(t, lo, hi);
    const glm::vec3 offset = a + ab * static_cast<float>(t) - point;
    const float distance = LengthSquared(offset);
    if (distance < best) {
      best = distance;
      bestInterval = i;
      bestT = t;
    }
  }
  Interpolate(bestInterval, bestT, result);
}

double Spline::Travel(double start, float distance, int direction) const {
  start = ClampPercent(start);
  if (samples_.size() < 2 || !(length_ > 0.0) || direction == 0 || !std::isfinite(distance) ||
      distance == 0.0f) {
    return start;
  }
  const double step = static_cast<double>(direction > 0 ? distance : -distance);
  double target = DistanceAt(start) + step;
  if (cachedClosed_) {
    target = std::fmod(target, length_);
    if (target < 0.0) target += length_;
    if (target >= length_) target = 0.0;
  } else {
    if (target <= 0.0) return 0.0;
    if (target >= length_) return 1.0;
  }
  return PercentAtDistance(target, step > 0.0);
}

double Spline::GetPointPercent(int pointIndex) const {
  if (pointPercents_.empty()) return 0.0;
  const int count = static_cast<int>(pointPercents_.size());
  if (pointIndex < 0 || pointIndex >= count) {
    Log::Warning("[Spline] Point index " + std::to_string(pointIndex) + " is out of range (" +
                 std::to_string(count) + " points).");
    pointIndex = std::clamp(pointIndex, 0, count - 1);
  }
  return pointPercents_[static_cast<std::size_t>(pointIndex)];
}

}  // namespace engine
