// Host functions of facet sets: the visits of a model's facet sets and of a
// set's facets, a facet's three vertices (handed out together and given
// back with ProFacetverticesFree), its normal and each vertex's point.
#include <cstdint>

#include "geometry_area.h"
#include "host_visits.h"

namespace sim {

// Looks the handle up in the facet sets of every model in the session, skipping models with no
// geometry area, and returns the first match. A null handle returns null without any error report,
// while a non-null handle that no set knows is reported under the calling function's name.
HostFacetSet* hostFacetSet(HostState& state, const void* handle, const char* function)
{
    if (handle == nullptr)
        return nullptr;
    for (const auto& model : state.session.models()) {
        const GeometryArea* area = model->findArea<GeometryArea>();
        HostFacetSet* set = area != nullptr ? area->findFacetSet(handle) : nullptr;
        if (set != nullptr)
            return set;
    }
    state.error(std::string(function) + " with something that is no facet set");
    return nullptr;
}

// Searches each geometry area's facetByHandle map, whose value pairs the owning set (first) with
// the facet (second). The owning set is written out only when the caller passes a place for it,
// which facet lookups here always do so they can build the facet's subject.
HostFacet* hostFacet(HostState& state, const void* handle, const char* function, HostFacetSet** set)
{
    if (handle == nullptr)
        return nullptr;
    for (const auto& model : state.session.models()) {
        const GeometryArea* area = model->findArea<GeometryArea>();
        if (area == nullptr)
            continue;
        auto it = area->facetByHandle.find(handle);
        if (it != area->facetByHandle.end()) {
            if (set != nullptr)
                *set = it->second.first;
            return it->second.second;
        }
    }
    state.error(std::string(function) + " with something that is no facet");
    return nullptr;
}

namespace {

// The same kind tag must be used to create, look up and free vertex records, or lookups by address
// will miss them.
const char* const kVerticesKind = "facet vertices";

struct FacetVertex {
    Point3 point;
};

// The three vertices of one facet: each handle is the address of one entry.
struct FacetVertices {
    std::array<FacetVertex, 3> vertices;
    std::string subject;  // the facet's
};

// Gives the facet set's subject with the facet's index appended, for example a facet with index 4
// ends in ":4". The fail checks and the stored vertex record both use this text.
std::string facetSubject(const HostFacetSet& set, const HostFacet& facet)
{
    return geometrySubject(*set.model, set.id) + ":" + std::to_string(facet.index);
}

ProError solidFacetsetVisit(ProAppId app, ProSolid handle, ProFacetsetVisitAction action,
                            ProFacetsetFilterAction filter, ProAppData data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidFacetsetVisit", handle, &state);
    // The fail check is made against the model's name before any facet set is collected.
    if (model == nullptr || state->fails("ProSolidFacetsetVisit", model->name))
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProFacetSet> items;
    // A model without a geometry area is still visited, with an empty list of facet sets.
    if (const GeometryArea* area = model->findArea<GeometryArea>())
        for (const auto& s : area->facetSets)
            items.push_back(reinterpret_cast<ProFacetSet>(s.get()));
    return visitItems(*state, "ProSolidFacetsetVisit", items, action, filter, data);
}

ProError facetsetFacetVisit(ProAppId app, ProFacetSet handle, ProFacetVisitAction action, ProFacetFilterAction filter,
                            ProAppData data)
{
    HostState* state = enterHost(app, "ProFacetsetFacetVisit");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostFacetSet* set = hostFacetSet(*state, handle, "ProFacetsetFacetVisit");
    // The subject is built only after the null check, because the || stops at a null set.
    if (set == nullptr || state->fails("ProFacetsetFacetVisit", geometrySubject(*set->model, set->id)))
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProFacet> items;
    items.reserve(set->facets.size());
    for (const auto& f : set->facets)
        items.push_back(reinterpret_cast<ProFacet>(f.get()));
    return visitItems(*state, "ProFacetsetFacetVisit", items, action, filter, data);
}

ProError facetVerticesGet(ProAppId app, ProFacet handle, ProFacetVertex* vertices)
{
    HostState* state = enterHost(app, "ProFacetVerticesGet");
    if (state == nullptr || vertices == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostFacetSet* set = nullptr;
    HostFacet* facet = hostFacet(*state, handle, "ProFacetVerticesGet", &set);
    if (facet == nullptr || state->fails("ProFacetVerticesGet", facetSubject(*set, *facet)))
        return PRO_TK_GENERAL_ERROR;
    // The vertex points are taken from the facet at this moment and kept in a record of their own.
    FacetVertices record;
    record.subject = facetSubject(*set, *facet);
    for (std::size_t k = 0; k < 3; ++k)
        record.vertices[k].point = facet->vertices[k];
    // The handles must point into the record held by the allocations, not into the local record,
    // which ends when the function returns.
    FacetVertices* live = state->allocations.newRecord(kVerticesKind, record);
    for (std::size_t k = 0; k < 3; ++k)
        vertices[k] = reinterpret_cast<ProFacetVertex>(&live->vertices[k]);
    return PRO_TK_NO_ERROR;
}

ProError facetNormalGet(ProAppId app, ProFacet handle, double* normal)
{
    HostState* state = enterHost(app, "ProFacetNormalGet");
    if (state == nullptr || normal == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostFacetSet* set = nullptr;
    HostFacet* facet = hostFacet(*state, handle, "ProFacetNormalGet", &set);
    if (facet == nullptr || state->fails("ProFacetNormalGet", facetSubject(*set, *facet)))
        return PRO_TK_GENERAL_ERROR;
    for (std::size_t c = 0; c < 3; ++c)
        normal[c] = facet->normal[c];
    return PRO_TK_NO_ERROR;
}

// The live record a vertex handle points into, or null.
const FacetVertices* liveVertex(HostState& state, ProFacetVertex handle, std::size_t& index)
{
    // A vertex handle is the address of entry k in some record, so each k from 0 to 2 is tried by
    // stepping back k entries to find a record start. For example, a handle for entry 2 is found
    // at k = 2, with base = address - 2 * sizeof(FacetVertex).
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(handle);
    for (std::size_t k = 0; k < 3; ++k) {
        // This stops before the subtraction could wrap below zero for very small addresses.
        if (address < k * sizeof(FacetVertex))
            break;
        const void* base = reinterpret_cast<const void*>(address - k * sizeof(FacetVertex));
        const FacetVertices* record = state.allocations.record<FacetVertices>(kVerticesKind, base);
        // A record found at the stepped-back base counts only if its entry k really lies at the
        // handle's address. The index is written only on a match.
        if (record != nullptr && reinterpret_cast<std::uintptr_t>(&record->vertices[k]) == address) {
            index = k;
            return record;
        }
    }
    return nullptr;
}

ProError facetvertexPointGet(ProAppId app, ProFacetVertex handle, double* point)
{
    HostState* state = enterHost(app, "ProFacetvertexPointGet");
    if (state == nullptr || point == nullptr)
        return PRO_TK_GENERAL_ERROR;
    std::size_t index = 0;
    const FacetVertices* record = liveVertex(*state, handle, index);
    if (record == nullptr) {
        state->error("ProFacetvertexPointGet with something that is no live facet vertex");
        return PRO_TK_GENERAL_ERROR;
    }
    // Fail checks for a vertex use the facet's subject, so a failure set up for a facet also
    // reaches the points of its vertices.
    if (state->fails("ProFacetvertexPointGet", record->subject))
        return PRO_TK_GENERAL_ERROR;
    for (std::size_t c = 0; c < 3; ++c)
        point[c] = record->vertices[index].point[c];
    return PRO_TK_NO_ERROR;
}

ProError facetverticesFree(ProAppId app, ProFacetVertex* vertices)
{
    HostState* state = enterHost(app, "ProFacetverticesFree");
    // Only the first handle is used, and it must be the start of a live vertex record. The other
    // two handles are not examined, and a null first handle returns an error code without
    // reporting an error.
    if (state == nullptr || vertices == nullptr || vertices[0] == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return freeHostRecord(*state, "ProFacetverticesFree", kVerticesKind, vertices[0], "set of facet vertices");
}

}  // namespace

// Each toolkit name is bound to its host function here.
void registerFacetFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProSolidFacetsetVisit, solidFacetsetVisit);
    SIM_HOST_FUNCTION(table, ProFacetsetFacetVisit, facetsetFacetVisit);
    SIM_HOST_FUNCTION(table, ProFacetVerticesGet, facetVerticesGet);
    SIM_HOST_FUNCTION(table, ProFacetNormalGet, facetNormalGet);
    SIM_HOST_FUNCTION(table, ProFacetvertexPointGet, facetvertexPointGet);
    SIM_HOST_FUNCTION(table, ProFacetverticesFree, facetverticesFree);
}

}  // namespace sim
