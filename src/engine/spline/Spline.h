// A curve through control points, Bezier or linear, open or closed. Rebuild() samples it once into a cache;
// every query (Evaluate, Project, Travel, CalculateLength) reads that cache, interpolating linearly between
// samples, and never allocates, so followers can call them every step. Track circuits build one per circuit.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace engine {

// Bezier: a cubic from each point's position and outgoing handle to the next point's incoming handle and
// position. Linear: straight segments; the handles are ignored.
enum class SplineType { Bezier, Linear };

// Default: samples evenly spaced in the curve parameter, so each segment gets the same share of percent.
// Uniform: samples evenly spaced by distance and percent proportional to the distance from the start, so
// that a distance d lies at percent d / length.
enum class SampleMode { Default, Uniform };

// Update: the cache is rebuilt after every change. None: the cache keeps the last Rebuild() until the next
// one, so a caller that appends many points pays for one rebuild.
enum class SplineUpdateMode { Update, None };

class Spline {
 public:
  void SetPoints(std::vector<SplinePoint> points);
  const std::vector<SplinePoint>& GetPoints() const { return points_; }
  void AddPoint(const SplinePoint& point);
  int PointCount() const { return static_cast<int>(points_.size()); }

  void SetType(SplineType type);
  SplineType GetType() const { return type_; }
  void SetSampleMode(SampleMode mode);
  SampleMode GetSampleMode() const { return sampleMode_; }
  // Samples per segment between two control points; values below 1 become 1 (with a warning).
  void SetSampleRate(int rate);
  int GetSampleRate() const { return sampleRate_; }
  // Switching to Update rebuilds at once if anything changed meanwhile.
  void SetUpdateMode(SplineUpdateMode mode);
  SplineUpdateMode GetUpdateMode() const { return updateMode_; }

  // A closed spline has one more segment, from the last point back to the first; percent 1 is the first
  // point again, and Travel wraps around. Needs at least two points to have a shape.
  void Close();
  void Break();
  bool IsClosed() const { return closed_; }

  // Recomputes the cache from the current points and settings. The only call that allocates.
  void Rebuild();
  // Points or settings changed since the last Rebuild (only ever true under SplineUpdateMode::None).
  bool IsDirty() const { return dirty_; }
  const std::vector<SplineSample>& GetSamples() const { return samples_; }

  // Everything below reads the cache. Percents outside 0..1 (and NaN) are clamped.

  // Length along the curve between two percents, in world units; the order of the bounds does not matter.
  double CalculateLength(double from = 0.0, double to = 1.0) const;
  // Without points the result is the origin facing +Z; with one point it is that point.
  void Evaluate(double percent, SplineSample& result) const;
  SplineSample Evaluate(double percent) const;
  glm::vec3 EvaluatePosition(double percent) const;
  // The closest point of the curve between the two percents. Every sample interval in the range is
  // projected onto exactly, so the nearest of several candidates (two arms of a hairpin) always wins and the
  // result is what Evaluate(result.percent) returns. `subdivisions` is accepted for callers written against
  // refining projections; the exact projection needs no refinement rounds.
  void Project(const glm::vec3& point, SplineSample& result, double from = 0.0, double to = 1.0,
               int subdivisions = 4) const;
  // The percent reached after moving `distance` world units from `start`: direction +1 forwards, -1
  // backwards (0 stays). Stops at 0 or 1 on an open spline; wraps around on a closed one.
  double Travel(double start, float distance, int direction = 1) const;
  // The percent at which control point `pointIndex` lies (0 for the first point). Out of range is clamped.
  double GetPointPercent(int pointIndex) const;

 private:
  int SegmentCount() const;
  void Changed();
  // The curve itself, in double precision so that long circuits far from the origin measure accurately.
  glm::dvec3 SegmentPosition(int segment, double t) const;
  glm::dvec3 SegmentDerivative(int segment, double t) const;
  SplineSample SampleSegment(int segment, double t) const;
  double SegmentParameterAt(int segment, double distance) const;
  void FinishFrames();
  // Index i of the cached interval [i, i+1] holding `percent`, and how far along it (0..1).
  int IntervalAt(double percent, double& t) const;
  void Interpolate(int interval, double t, SplineSample& result) const;
  double DistanceAt(double percent) const;
  double PercentAtDistance(double distance, bool forward) const;

  std::vector<SplinePoint> points_;
  SplineType type_ = SplineType::Bezier;
  SampleMode sampleMode_ = SampleMode::Default;
  SplineUpdateMode updateMode_ = SplineUpdateMode::Update;
  int sampleRate_ = 10;
  bool closed_ = false;
  bool dirty_ = false;

  // The cache, as of the last Rebuild.
  std::vector<SplineSample> samples_;
  std::vector<double> distances_;      ///< distance along the curve from the start to each sample
  std::vector<double> pointPercents_;  ///< percent of each control point
  double length_ = 0.0;
  bool cachedClosed_ = false;

  // Rebuild's arc-length table, kept to reuse its storage.
  std::vector<double> arc_;
  int arcSteps_ = 0;
};

}  // namespace engine
