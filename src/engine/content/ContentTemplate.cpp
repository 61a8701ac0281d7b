/*
 * Builds live object trees from a compiled plan. The plan is made on first use and kept, together
 * with the prepared field values and the prefab templates found, so later builds skip that work. A
 * build walks the plan's objects in order, creating plain objects with their components or
 * building another template for a prefab instance, and queues the fields of each component. Once
 * the tree stands, the queue is read against its root. A failure at either stage destroys what was
 * built and hands back one message.
 */
#include "engine/content/ContentTemplate.h"

#include <optional>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {

// The outermost build has depth 0, so a build at depth 16 still succeeds, but a prefab inside it
// would need 17 and is refused. This is what ends a template that contains itself.
constexpr int kMaxPrefabDepth = 16;

namespace {

// A component whose fields wait until the tree is complete. The object index is kept so that a
// failed read can still name the object it belongs to.
struct PendingFields {
  const TemplatePlan::Component* plan;
  Component* component;
  std::size_t object;  // in the plan
};

// Sets just the values the plan holds, so on a prefab instance the others keep what the prefab's
// own build gave them. Layer 0 is a real layer; a negative one means none was authored.
void ApplyHeader(const TemplatePlan::Object& o, GameObject& object) {
  if (o.hasTag) object.SetTag(o.tag);
  if (o.layer >= 0) object.SetLayer(o.layer);
  if (o.position) object.transform().SetLocalPosition(*o.position);
  if (o.rotation) object.transform().SetLocalRotation(*o.rotation);
  if (o.scale) object.transform().SetLocalScale(*o.scale);
}

}  // namespace

ContentTemplate::ContentTemplate(std::string name, std::string file, ContentFile::Template read,
                                 const ContentDatabase& database)
    : name_(std::move(name)), file_(std::move(file)), read_(std::move(read)), database_(database) {}

// Compiling takes the values out of read_, so it must happen once; planned_ guards that, also for
// a plan that holds a fault.
const TemplatePlan& ContentTemplate::GetPlan() const {
  if (!planned_) {
    plan_ = CompileTemplate(read_, database_.registry(), file_, database_);
    read_ = ContentFile::Template();
    planned_ = true;
  }
  return plan_;
}

ContentTemplate::~ContentTemplate() = default;

// Reads plan_ directly, so GetPlan must have run before. Both arrays share their indices: a
// component whose firstValue is 5 fills prepared_ from slot 5 on.
void ContentTemplate::Prepare() const {
  prepared_.resize(plan_.values.size());
  ReadContext ctx;
  ctx.file = file_;
  ctx.database = &database_;
  for (const TemplatePlan::Component& c : plan_.components) {
    if (!c.bound || !c.type->prepare) continue;
    c.type->prepare(plan_.values.data() + c.firstValue, prepared_.data() + c.firstValue, ctx);
  }
}

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive) const {
  std::string error;
  GameObject* root = Build(scene, parent, rootActive, error, 0);
  if (root == nullptr) Log::Error("[Content] Cannot build template '" + name_ + "': " + error);
  return root;
}

GameObject* ContentTemplate::Build(Scene& scene, GameObject* parent, bool& rootActive, std::string& error,
                                   int depth) const {
  const TemplatePlan& plan = GetPlan();
  // A template built once (a world) reads its fields from the plan's values; one built again (a prefab)
  // prepares what it can before its second build.
  if (++builds_ == 2 && prepared_.empty()) Prepare();
  ReadContext ctx;
  ctx.file = file_;
  ctx.database = &database_;
  ctx.plan = &plan;
  std::vector<GameObject*> built(plan.objects.size(), nullptr);
  std::vector<PendingFields> pending;
  pending.reserve(plan.components.size());
  GameObject* root = nullptr;
  rootActive = true;

  // Destroying the root takes the partial tree with it. While root is still null there is nothing
  // to undo here, since a nested build that failed has already removed its own objects.
  auto fail = [&](const std::string& message) {
    error = message;
    if (root != nullptr) scene.runtime().DestroyImmediate(root);
    return nullptr;
  };

  // The root is built inactive (whatever `parent`'s activity) so that nothing awakes before the caller
  // has injected the tree.
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    const TemplatePlan::Object& o = plan.objects[i];
    const bool faultHere = !plan.fault.empty() && plan.faultAt == i;
    if (faultHere && !plan.faultAfterPrefab) return fail(plan.fault);
    // A parent must stand before its children in the plan, or its slot in built would still be
    // null.
    GameObject* under = o.parent < 0 ? parent : built[static_cast<std::size_t>(o.parent)];
    GameObject* object = nullptr;
    bool active = o.active.value_or(true);

    if (o.isPrefab) {
      ctx.planObject = i;
      // Found once: a template stays what its name names (a prefab loaded later is found then).
      if (prefabs_.empty()) prefabs_.assign(plan.objects.size(), nullptr);
      // A null result is not remembered as an answer: the next build looks the name up again.
      if (prefabs_[i] == nullptr) prefabs_[i] = database_.FindTemplate(o.prefab);
      const ContentTemplate* other = prefabs_[i];
      if (other == nullptr) {
        ctx.Fail("dangling link: no template named '" + o.prefab + "'");
        return fail(ctx.error);
      }
      if (depth + 1 > kMaxPrefabDepth) {
        ctx.Fail("templates nest too deeply (a template that contains itself?)");
        return fail(ctx.error);
      }
      std::string why;
      bool prefabActive = true;
      object = other->Build(scene, under, prefabActive, why, depth + 1);
      if (object == nullptr) {
        ctx.Fail("in template '" + other->name() + "': " + why);
        return fail(ctx.error);
      }
      // Set before the fault check below, so that fail can destroy an instance that is itself the
      // root.
      if (o.parent < 0) root = object;
      if (!o.name.empty()) object->SetName(o.name);
      if (faultHere) return fail(plan.fault);
      ApplyHeader(o, *object);
      // An instance that authors no activity takes the prefab's: a prefab authored inactive stays
      // so unless the instance says true.
      if (!o.active) active = prefabActive;
      // The nested build left its root inactive, so a child instance gets its activity here. A
      // root instance stays inactive and reports it through rootActive instead.
      if (o.parent >= 0) object->SetActive(active);
    } else {
      // Children are created with their authored activity: under the inactive root nothing wakes.
      object = scene.CreateGameObject(o.name, under, o.parent < 0 ? false : active);
      if (o.parent < 0) root = object;
      object->ReserveChildren(o.childCount);
      object->ReserveComponents(o.componentCount);
      ApplyHeader(o, *object);
      for (std::uint32_t c = 0; c < o.componentCount; ++c) {
        const TemplatePlan::Component& pc = plan.components[o.firstComponent + c];
        std::unique_ptr<Object> created = pc.type->create();
        auto* component = static_cast<Component*>(created.release());
        // Three states: negative keeps the component's own default, 0 disables, anything else
        // enables. It is set before the component is attached.
        if (pc.enabled >= 0) component->SetEnabled(pc.enabled != 0);
        object->AttachComponent(std::unique_ptr<Component>(component));
        pending.push_back({&pc, component, i});
      }
    }
    if (o.parent < 0) rootActive = active;
    built[i] = object;
  }

  // Fields last, so that links may point anywhere in the tree.
  ctx.root = root;
  // Prefab instances are not queued here: their own builds have already read their fields, with
  // links resolved from the prefab's root.
  for (const PendingFields& p : pending) {
    ctx.planObject = p.object;
    const TemplatePlan::Component& pc = *p.plan;
    bool read = false;
    // An unbound component is read from its whole JSON; a bound one from its located values, with
    // the prepared copies when there are some.
    if (!pc.bound) {
      read = pc.type->read(pc.json, *p.component, ctx);
    } else if (!prepared_.empty() && pc.type->readPrepared) {
      read = pc.type->readPrepared(plan.values.data() + pc.firstValue, prepared_.data() + pc.firstValue, *p.component, ctx);
    } else {
      read = pc.type->readBound(plan.values.data() + pc.firstValue, *p.component, ctx);
    }
    if (!read) return fail(ctx.error);
  }
  return root;
}

}  // namespace engine::content
