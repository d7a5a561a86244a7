// The toolkit functions the plug-in calls, one line each:
//
//   X(Name, FOLDER, AVAILABILITY, (parameters), (argument names))
//
// FOLDER says which folder the host kit adds as the last argument of the host
// function: NONE, TEXT (message file texts and designations) or RESOURCE
// (icons and dialog resources). AVAILABILITY says what a call returns when the
// running host does not offer the function: BASE gives PRO_TK_GENERAL_ERROR
// (-1), NEWER gives PRO_TK_NOT_AVAILABLE (-11).
//
// The plug-in calls Name(parameters). The host offers "Name_v" with the
// signature ProError(ProAppId, parameters..., [const wchar_t* folder]).
// Strings: char* is 8-bit text, wchar_t* wide text; fixed fields are the
// ProName (32), ProLine (81) and ProPath (260) wide fields, terminator included.
// "host array" outputs are released with ProArrayFree unless noted.
#pragma once

#include "host/object_toolkit_functions.h"
#include "host/pro_types.h"

#define PRO_TOOLKIT_FUNCTIONS(X)                                                                                       \
    /* ---- host arrays and strings ---- */                                                                            \
    X(ProArrayAlloc, NONE, BASE, (int count, int elementSize, int growth, ProArray* array),                            \
      (count, elementSize, growth, array))                                                                             \
    X(ProArraySizeGet, NONE, BASE, (ProArray array, int* size), (array, size))                                         \
    X(ProArrayFree, NONE, BASE, (ProArray * array), (array))                                                           \
    X(ProWstringFree, NONE, BASE, (wchar_t * text), (text))                                                            \
    X(ProStringarrayFree, NONE, BASE, (char** array, int count), (array, count))                                       \
    /* ---- models, modes, units, version stamps ---- */                                                               \
    X(ProMdlCurrentGet, NONE, BASE, (ProMdl * model), (model))                                                         \
    X(ProMdlNameGet, NONE, BASE, (ProMdl model, wchar_t * name /* ProName */), (model, name))                          \
    X(ProMdlTypeGet, NONE, BASE, (ProMdl model, int* type), (model, type))                                             \
    X(ProModeCurrentGet, NONE, BASE, (int* mode), (mode))                                                              \
    X(ProMdlPrincipalunitsystemGet, NONE, BASE, (ProMdl model, ProUnitsystem * system), (model, system))               \
    X(ProUnitsystemUnitGet, NONE, BASE, (ProUnitsystem * system, int unitType, ProUnititem* unit),                     \
      (system, unitType, unit))                                                                                        \
    X(ProMdlVerstampGet, NONE, BASE, (ProMdl model, ProVerstamp * stamp), (model, stamp))                              \
    /* returns 1 when the two stamps are equal, 0 when they differ */                                                  \
    X(ProVerstampEqual, NONE, BASE, (ProVerstamp first, ProVerstamp second), (first, second))                          \
    /* a stamp ProMdlVerstampGet handed out goes back through this */                                                  \
    X(ProVerstampFree, NONE, BASE, (ProVerstamp stamp), (stamp))                                                       \
    X(ProMdlToModelitem, NONE, BASE, (ProMdl model, ProModelitem * item), (model, item))                               \
    /* ---- commands ---- */                                                                                           \
    X(ProCmdActionAdd, NONE, BASE,                                                                                     \
      (const char* name, ProCmdAction action, int priority, ProCmdAccessFn access, ProBoolean allowNonActiveWindow,    \
       ProBoolean allowAccessoryWindow, ProCmdId* id),                                                                 \
      (name, action, priority, access, allowNonActiveWindow, allowAccessoryWindow, id))                                \
    X(ProCmdDesignate, TEXT, BASE,                                                                                     \
      (ProCmdId id, const char* labelKey, const char* helpKey, const char* descriptionKey,                             \
       const wchar_t* messageFile),                                                                                    \
      (id, labelKey, helpKey, descriptionKey, messageFile))                                                            \
    X(ProCmdIconSet, RESOURCE, BASE, (ProCmdId id, const char* iconFile), (id, iconFile))                              \
    /* ---- messages: buffer is a ProLine; at most ten values, unused ones null ---- */                                \
    X(ProMessageToBuffer, TEXT, BASE,                                                                                  \
      (wchar_t * buffer, const wchar_t* messageFile, const char* key, const void* value1, const void* value2,          \
       const void* value3, const void* value4, const void* value5, const void* value6, const void* value7,             \
       const void* value8, const void* value9, const void* value10),                                                   \
      (buffer, messageFile, key, value1, value2, value3, value4, value5, value6, value7, value8, value9, value10))     \
    /* ---- file dialogs: result is a ProPath; -3 when cancelled ---- */                                               \
    X(ProFileOpen, NONE, BASE,                                                                                         \
      (const wchar_t* title, const wchar_t* filter, ProPath* shortcutFolders, ProName* shortcutNames,                  \
       const wchar_t* startFolder, const wchar_t* defaultName, wchar_t* result),                                       \
      (title, filter, shortcutFolders, shortcutNames, startFolder, defaultName, result))                               \
    X(ProFileSave, NONE, BASE,                                                                                         \
      (const wchar_t* title, const wchar_t* filter, ProPath* shortcutFolders, ProName* shortcutNames,                  \
       const wchar_t* startFolder, const wchar_t* defaultName, wchar_t* result),                                       \
      (title, filter, shortcutFolders, shortcutNames, startFolder, defaultName, result))                               \
    /* ---- selection: the selections array stays the host's ---- */                                                   \
    X(ProSelect, NONE, BASE,                                                                                           \
      (const char* option, int maxCount, ProSelection* preselection, ProAppData selectFunctions,                       \
       ProAppData environment, ProAppData actionData, ProSelection** selections, int* count),                          \
      (option, maxCount, preselection, selectFunctions, environment, actionData, selections, count))                   \
    X(ProSelectionAsmcomppathGet, NONE, BASE, (ProSelection selection, ComponentPath * path), (selection, path))       \
    /* ---- assemblies and features ---- */                                                                            \
    X(ProSolidFeatVisit, NONE, BASE,                                                                                   \
      (ProSolid model, ProFeatureVisitAction action, ProFeatureFilterAction filter, ProAppData data),                  \
      (model, action, filter, data))                                                                                   \
    X(ProFeatureTypeGet, NONE, BASE, (ProFeature * feature, int* type), (feature, type))                               \
    X(ProFeatureStatusGet, NONE, BASE, (ProFeature * feature, int* status), (feature, status))                         \
    X(ProAsmcompMdlGet, NONE, BASE, (ProFeature * component, ProMdl * model), (component, model))                      \
    X(ProAsmcomppathInit, NONE, BASE, (ProMdl owner, const int* ids, int count, ComponentPath* path),                  \
      (owner, ids, count, path))                                                                                       \
    /* bottomUp: 1 gives the last component's placement in the owner's coordinates */                                  \
    X(ProAsmcomppathTrfGet, NONE, BASE, (const ComponentPath* path, ProBoolean bottomUp, ProMatrix matrix),            \
      (path, bottomUp, matrix))                                                                                        \
    /* ---- layers ---- */                                                                                             \
    X(ProLayerItemInit, NONE, BASE, (int itemType, int itemId, ProMdl owner, ProLayerItem* item),                      \
      (itemType, itemId, owner, item))                                                                                 \
    X(ProLayeritemStatusGet, NONE, BASE, (ProLayerItem * item, ProLayer * layer, int* status), (item, layer, status))  \
    /* layers: a host array of ProLayer */                                                                             \
    X(ProLayeritemLayersGet, NONE, BASE, (ProMdl referenceAssembly, ProLayerItem * item, ProLayer * *layers),          \
      (referenceAssembly, item, layers))                                                                               \
    X(ProLayerDisplaystatusGet, NONE, BASE, (ProLayer * layer, int* status), (layer, status))                          \
    /* ---- simplified representations ---- */                                                                         \
    X(ProSolidSimprepVisit, NONE, BASE,                                                                                \
      (ProSolid model, ProSimprepVisitAction action, ProSimprepFilterAction filter, ProAppData data),                  \
      (model, action, filter, data))                                                                                   \
    X(ProSimprepSelect, NONE, BASE, (ProSolid model, ProSimprep * simprep), (model, simprep))                          \
    X(ProSimprepdataGet, NONE, BASE, (ProSimprep * simprep, ProSimprepdata * *data), (simprep, data))                  \
    X(ProSimprepdataDefltGet, NONE, BASE, (ProSimprepdata * data, int* defaultAction), (data, defaultAction))          \
    X(ProSimprepdataitemsVisit, NONE, BASE,                                                                            \
      (ProSimprepdata * data, ProSimprepitemVisitAction action, ProSimprepitemFilterAction filter,                     \
       ProAppData appData),                                                                                            \
      (data, action, filter, appData))                                                                                 \
    X(ProSimprepdataFree, NONE, BASE, (ProSimprepdata * *data), (data))                                                \
    /* ---- views: names is a host array of ProLine; view null: the current view ---- */                               \
    X(ProViewMatrixGet, NONE, BASE, (ProMdl model, ProView view, ProMatrix matrix), (model, view, matrix))             \
    X(ProViewNamesGet, NONE, BASE, (ProMdl model, ProLine * *names, ProLine * *altNames, int* count),                  \
      (model, names, altNames, count))                                                                                 \
    X(ProViewNameToView, NONE, BASE, (ProMdl model, const wchar_t* name, ProView* view), (model, name, view))          \
    /* ---- surfaces, quilts, geometry items ---- */                                                                   \
    X(ProSolidSurfaceVisit, NONE, BASE,                                                                                \
      (ProSolid model, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, ProAppData data),                  \
      (model, action, filter, data))                                                                                   \
    X(ProSolidQuiltVisit, NONE, BASE,                                                                                  \
      (ProSolid model, ProQuiltVisitAction action, ProQuiltFilterAction filter, ProAppData data),                      \
      (model, action, filter, data))                                                                                   \
    X(ProQuiltSurfaceVisit, NONE, BASE,                                                                                \
      (ProQuilt quilt, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, ProAppData data),                  \
      (quilt, action, filter, data))                                                                                   \
    X(ProSurfaceIdGet, NONE, BASE, (ProSurface surface, int* id), (surface, id))                                       \
    X(ProSurfaceToGeomitem, NONE, BASE, (ProSolid model, ProSurface surface, ProGeomitem * item),                      \
      (model, surface, item))                                                                                          \
    X(ProQuiltToGeomitem, NONE, BASE, (ProSolid model, ProQuilt quilt, ProGeomitem * item), (model, quilt, item))      \
    X(ProQuiltIdGet, NONE, BASE, (ProQuilt quilt, int* id), (quilt, id))                                               \
    X(ProQuiltIsBackupgeometry, NONE, NEWER, (ProQuilt quilt, ProBoolean * isBackup), (quilt, isBackup))               \
    X(ProGeomitemFeatureGet, NONE, BASE, (ProGeomitem * item, ProFeature * feature), (item, feature))                  \
    X(ProGeomitemIsInactive, NONE, BASE, (ProGeomitem * item, ProBoolean * inactive), (item, inactive))                \
    X(ProModelitemIsHidden, NONE, BASE, (ProModelitem * item, ProBoolean * hidden), (item, hidden))                    \
    /* data: released with ProGeomitemdataFree */                                                                      \
    X(ProSurfaceDataGet, NONE, BASE, (ProSurface surface, ProGeomitemdata * *data), (surface, data))                   \
    X(ProGeomitemdataFree, NONE, BASE, (ProGeomitemdata * *data), (data))                                              \
    X(ProSurfaceContourVisit, NONE, BASE,                                                                              \
      (ProSurface surface, ProContourVisitAction action, ProContourFilterAction filter, ProAppData data),              \
      (surface, action, filter, data))                                                                                 \
    X(ProContourTraversalGet, NONE, BASE, (ProContour contour, int* traversal), (contour, traversal))                  \
    X(ProContourEdgeVisit, NONE, BASE,                                                                                 \
      (ProSurface surface, ProContour contour, ProEdgeVisitAction action, ProEdgeFilterAction filter,                  \
       ProAppData data),                                                                                               \
      (surface, contour, action, filter, data))                                                                        \
    X(ProEdgeIdGet, NONE, BASE, (ProEdge edge, int* id), (edge, id))                                                   \
    /* outline: two opposite corners of the bounding box */                                                            \
    X(ProSolidOutlineGet, NONE, BASE, (ProSolid model, Pro3dPnt * outline), (model, outline))                          \
    /* ---- tessellation; the four arrays are host arrays the caller frees ---- */                                     \
    X(ProSurfacetessellationinputAlloc, NONE, BASE, (ProSurfaceTessellationInput * input), (input))                    \
    X(ProSurfacetessellationinputChordheightSet, NONE, BASE, (ProSurfaceTessellationInput input, double chordHeight),  \
      (input, chordHeight))                                                                                            \
    X(ProSurfacetessellationinputUvprojectionSet, NONE, BASE,                                                          \
      (ProSurfaceTessellationInput input, int projectionType, ProUvProjectionFunction function),                       \
      (input, projectionType, function))                                                                               \
    X(ProSurfacetessellationinputFree, NONE, BASE, (ProSurfaceTessellationInput input), (input))                       \
    X(ProSurfaceTessellationGet, NONE, BASE,                                                                           \
      (ProSurface surface, ProSurfaceTessellationInput input, ProTessellation * tessellation),                         \
      (surface, input, tessellation))                                                                                  \
    X(ProTessellationVerticesGet, NONE, BASE, (ProTessellation tessellation, Pro3dPnt * *vertices),                    \
      (tessellation, vertices))                                                                                        \
    X(ProTessellationNormalsGet, NONE, BASE, (ProTessellation tessellation, ProVector * *normals),                     \
      (tessellation, normals))                                                                                         \
    X(ProTessellationParamsGet, NONE, BASE, (ProTessellation tessellation, ProUvParam * *params),                      \
      (tessellation, params))                                                                                          \
    X(ProTessellationFacetsGet, NONE, BASE, (ProTessellation tessellation, ProTriangle * *facets),                     \
      (tessellation, facets))                                                                                          \
    X(ProTessellationFree, NONE, BASE, (ProTessellation tessellation), (tessellation))                                 \
    /* ---- facet sets ---- */                                                                                         \
    X(ProSolidFacetsetVisit, NONE, NEWER,                                                                              \
      (ProSolid model, ProFacetsetVisitAction action, ProFacetsetFilterAction filter, ProAppData data),                \
      (model, action, filter, data))                                                                                   \
    X(ProFacetsetFacetVisit, NONE, NEWER,                                                                              \
      (ProFacetSet facetSet, ProFacetVisitAction action, ProFacetFilterAction filter, ProAppData data),                \
      (facetSet, action, filter, data))                                                                                \
    /* vertices: three handles, released together with ProFacetverticesFree */                                         \
    X(ProFacetVerticesGet, NONE, NEWER, (ProFacet facet, ProFacetVertex * vertices), (facet, vertices))                \
    X(ProFacetNormalGet, NONE, NEWER, (ProFacet facet, double* normal /* ProVector */), (facet, normal))               \
    X(ProFacetvertexPointGet, NONE, NEWER, (ProFacetVertex vertex, double* point /* Pro3dPnt */), (vertex, point))     \
    X(ProFacetverticesFree, NONE, NEWER, (ProFacetVertex * vertices), (vertices))                                      \
    /* ---- appearances and textures; item null: the host's default appearance ---- */                                 \
    X(ProSurfaceAppearancepropsGet, NONE, NEWER, (ProModelitem * item, ProSurfaceAppearanceProps * props),             \
      (item, props))                                                                                                   \
    X(ProSurfaceTexturepropsGet, NONE, NEWER, (ProModelitem * item, ProSurfaceTextureProps * props), (item, props))    \
    /* path: a ProPath receiving the full path under which the host finds the file */                                  \
    X(ProTexturePathGet, NONE, NEWER, (wchar_t * fileName, ProBoolean searchPaths, int* found, wchar_t* path),         \
      (fileName, searchPaths, found, path))                                                                            \
    /* ---- object toolkit: object_toolkit_functions.h ---- */                                                         \
    OBJECT_TOOLKIT_FUNCTIONS(X)                                                                                        \
    /* ---- interface data ---- */                                                                                     \
    X(ProIntfDataAlloc, NONE, BASE, (ProIntfData * *data), (data))                                                     \
    X(ProPartToProIntfData, NONE, BASE, (ProMdl part, ProIntfDataOptions * options, ProIntfData * data),               \
      (part, options, data))                                                                                           \
    X(ProIntfDataFree, NONE, BASE, (ProIntfData * data), (data))                                                       \
    X(ProIntfDataEdgeCount, NONE, BASE, (ProIntfData * data, int* count), (data, count))                               \
    /* edge: a copy released with ProEdgedataMemoryFree */                                                             \
    X(ProIntfDataEdgeGet, NONE, BASE, (ProIntfData * data, int index, ProEdgedata** edge), (data, index, edge))        \
    X(ProIntfDataSurfaceCount, NONE, BASE, (ProIntfData * data, int* count), (data, count))                            \
    /* surface: a record owned by the interface data */                                                                \
    X(ProIntfDataSurfaceGet, NONE, BASE, (ProIntfData * data, int index, ProSurfacedata** surface),                    \
      (data, index, surface))                                                                                          \
    X(ProIntfDataQuiltCount, NONE, BASE, (ProIntfData * data, int* count), (data, count))                              \
    /* quilt: released with ProQuiltdataMemoryFree; its surface records stay the interface data's */                   \
    X(ProIntfDataQuiltGet, NONE, BASE, (ProIntfData * data, int index, ProQuiltdata** quilt), (data, index, quilt))    \
    X(ProQuiltdataMemoryFree, NONE, BASE, (ProQuiltdata * quilt), (quilt))                                             \
    /* Any output may be null. surfaceIds, directions: two entries each. uvCurves: two          */                     \
    /* records the caller allocated with ProCurvedataAlloc; the host fills them (a side        */                      \
    /* without a curve gets type PRO_CURVE_TYPE_NONE). */                                                              \
    X(ProEdgedataGet, NONE, BASE,                                                                                      \
      (ProEdgedata * edge, int* id, int* surfaceIds, int* directions, ProCurvedata** uvCurves),                        \
      (edge, id, surfaceIds, directions, uvCurves))                                                                    \
    X(ProEdgedataMemoryFree, NONE, BASE, (ProEdgedata * edge), (edge))                                                 \
    /* any output may be null; shape belongs to the surface data */                                                    \
    X(ProSurfacedataGet, NONE, BASE, (ProSurfacedata * data, int* surfaceType, ProSurfaceshapedata** shape, int* id),  \
      (data, surfaceType, shape, id))                                                                                  \
    /* contours: a host array of records that belongs to the surface data (not freed) */                               \
    X(ProSurfacedataContourArrayGet, NONE, BASE, (ProSurfacedata * data, ProContourdata * *contours),                  \
      (data, contours))                                                                                                \
    /* degrees: u and v; the arrays belong to the shape data (not freed); weights may be null */                       \
    X(ProBsplinesrfdataGet, NONE, BASE,                                                                                \
      (ProSurfaceshapedata * shape, int* degrees, double** uKnots, double** vKnots, double** weights,                  \
       Pro3dPnt** controlPoints, int* uKnotCount, int* vKnotCount, int* controlPointCount),                            \
      (shape, degrees, uKnots, vKnots, weights, controlPoints, uKnotCount, vKnotCount, controlPointCount))             \
    /* ---- curves ---- */                                                                                             \
    X(ProCurvedataAlloc, NONE, BASE, (ProCurvedata * *curve), (curve))                                                 \
    /* releases the record with the arrays it took over in ProBsplinedataInit */                                       \
    X(ProCurvedataMemoryFree, NONE, BASE, (ProCurvedata * curve), (curve))                                             \
    X(ProCurvedataTypeGet, NONE, BASE, (ProCurvedata * curve, int* type), (curve, type))                               \
    /* knots, weights, points: host array copies the caller frees; weights null when none */                           \
    X(ProBsplinedataGet, NONE, BASE,                                                                                   \
      (ProCurvedata * curve, int* degree, double** knots, double** weights, Pro3dPnt** points, int* knotCount,         \
       int* pointCount),                                                                                               \
      (curve, degree, knots, weights, points, knotCount, pointCount))                                                  \
    /* Ownership: on success the record takes over the three host arrays (weights may be      */                       \
    /* null), which ProCurvedataMemoryFree then releases with the record: the caller must not  */                      \
    /* free them itself. On failure nothing is taken over and the caller still owns them.      */                      \
    X(ProBsplinedataInit, NONE, BASE,                                                                                  \
      (int degree, double* knots, double* weights, Pro3dPnt* points, int knotCount, int pointCount,                    \
       ProCurvedata* curve),                                                                                           \
      (degree, knots, weights, points, knotCount, pointCount, curve))                                                  \
    /* ---- dialogs ---- */                                                                                            \
    X(ProUIDialogCreate, RESOURCE, BASE, (const char* dialog, const char* resourceFile), (dialog, resourceFile))       \
    X(ProUIDialogActivate, NONE, BASE, (const char* dialog, int* status), (dialog, status))                            \
    X(ProUIDialogExit, NONE, BASE, (const char* dialog, int status), (dialog, status))                                 \
    X(ProUIDialogDestroy, NONE, BASE, (const char* dialog), (dialog))                                                  \
    X(ProUIDialogDisableResizing, NONE, BASE, (const char* dialog), (dialog))                                          \
    X(ProUIDialogLabelAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),               \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogPushbuttonAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),          \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogSpinboxAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),             \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogSliderAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),              \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogCheckbuttonAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),         \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogRadiogroupAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),          \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogSeparatorAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),           \
      (dialog, component, grid))                                                                                       \
    X(ProUIDialogLayoutAdd, NONE, BASE, (const char* dialog, const char* component, ProUIGridopts* grid),              \
      (dialog, component, grid))                                                                                       \
    X(ProUILayoutPushbuttonAdd, NONE, BASE,                                                                            \
      (const char* dialog, const char* layout, const char* component, ProUIGridopts* grid),                            \
      (dialog, layout, component, grid))                                                                               \
    X(ProUILayoutInputpanelAdd, NONE, BASE,                                                                            \
      (const char* dialog, const char* layout, const char* component, ProUIGridopts* grid),                            \
      (dialog, layout, component, grid))                                                                               \
    X(ProUILabelTextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),                 \
      (dialog, component, text))                                                                                       \
    X(ProUILabelUnattachLeft, NONE, BASE, (const char* dialog, const char* component), (dialog, component))            \
    X(ProUILabelUnattachRight, NONE, BASE, (const char* dialog, const char* component), (dialog, component))           \
    X(ProUILayoutUnattachLeft, NONE, BASE, (const char* dialog, const char* component), (dialog, component))           \
    X(ProUILayoutUnattachRight, NONE, BASE, (const char* dialog, const char* component), (dialog, component))          \
    X(ProUIPushbuttonTextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),            \
      (dialog, component, text))                                                                                       \
    X(ProUIPushbuttonHelptextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),        \
      (dialog, component, text))                                                                                       \
    X(ProUIPushbuttonActivateActionSet, NONE, BASE,                                                                    \
      (const char* dialog, const char* component, ProUIAction action, ProAppData data),                                \
      (dialog, component, action, data))                                                                               \
    X(ProUIPushbuttonEnable, NONE, BASE, (const char* dialog, const char* component), (dialog, component))             \
    X(ProUICheckbuttonTextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),           \
      (dialog, component, text))                                                                                       \
    X(ProUICheckbuttonHelptextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),       \
      (dialog, component, text))                                                                                       \
    X(ProUICheckbuttonSet, NONE, BASE, (const char* dialog, const char* component), (dialog, component))               \
    /* state: 1 when set */                                                                                            \
    X(ProUICheckbuttonGetState, NONE, BASE, (const char* dialog, const char* component, ProBoolean* state),            \
      (dialog, component, state))                                                                                      \
    X(ProUISpinboxInputtypeSet, NONE, BASE, (const char* dialog, const char* component, int type),                     \
      (dialog, component, type))                                                                                       \
    X(ProUISpinboxDigitsSet, NONE, BASE, (const char* dialog, const char* component, int digits),                      \
      (dialog, component, digits))                                                                                     \
    X(ProUISpinboxDoubleSet, NONE, BASE, (const char* dialog, const char* component, double value),                    \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxDoubleGet, NONE, BASE, (const char* dialog, const char* component, double* value),                   \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxDoubleincrementSet, NONE, BASE, (const char* dialog, const char* component, double value),           \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxFastdoubleincrementSet, NONE, BASE, (const char* dialog, const char* component, double value),       \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxMindoubleSet, NONE, BASE, (const char* dialog, const char* component, double value),                 \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxMaxdoubleSet, NONE, BASE, (const char* dialog, const char* component, double value),                 \
      (dialog, component, value))                                                                                      \
    X(ProUISpinboxUpdateActionSet, NONE, BASE,                                                                         \
      (const char* dialog, const char* component, ProUIAction action, ProAppData data),                                \
      (dialog, component, action, data))                                                                               \
    X(ProUISpinboxHelptextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),           \
      (dialog, component, text))                                                                                       \
    X(ProUISliderLengthSet, NONE, BASE, (const char* dialog, const char* component, int length),                       \
      (dialog, component, length))                                                                                     \
    X(ProUISliderMinintegerSet, NONE, BASE, (const char* dialog, const char* component, int value),                    \
      (dialog, component, value))                                                                                      \
    X(ProUISliderMaxintegerSet, NONE, BASE, (const char* dialog, const char* component, int value),                    \
      (dialog, component, value))                                                                                      \
    X(ProUISliderIntegerSet, NONE, BASE, (const char* dialog, const char* component, int value),                       \
      (dialog, component, value))                                                                                      \
    X(ProUISliderIntegerGet, NONE, BASE, (const char* dialog, const char* component, int* value),                      \
      (dialog, component, value))                                                                                      \
    X(ProUISliderOrientationSet, NONE, BASE, (const char* dialog, const char* component, int orientation),             \
      (dialog, component, orientation))                                                                                \
    X(ProUISliderUpdateActionSet, NONE, BASE,                                                                          \
      (const char* dialog, const char* component, ProUIAction action, ProAppData data),                                \
      (dialog, component, action, data))                                                                               \
    X(ProUISliderEnableTracking, NONE, BASE, (const char* dialog, const char* component), (dialog, component))         \
    X(ProUISliderHelptextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),            \
      (dialog, component, text))                                                                                       \
    X(ProUIRadiogroupNamesSet, NONE, BASE, (const char* dialog, const char* component, int count, char** names),       \
      (dialog, component, count, names))                                                                               \
    X(ProUIRadiogroupLabelsSet, NONE, BASE, (const char* dialog, const char* component, int count, wchar_t** labels),  \
      (dialog, component, count, labels))                                                                              \
    X(ProUIRadiogroupSelectednamesSet, NONE, BASE,                                                                     \
      (const char* dialog, const char* component, int count, char** names), (dialog, component, count, names))         \
    /* names: a host string array, given back with ProStringarrayFree(names, count) */                                 \
    X(ProUIRadiogroupSelectednamesGet, NONE, BASE,                                                                     \
      (const char* dialog, const char* component, int* count, char*** names), (dialog, component, count, names))       \
    X(ProUIRadiogroupOrientationSet, NONE, BASE, (const char* dialog, const char* component, int orientation),         \
      (dialog, component, orientation))                                                                                \
    X(ProUIRadiogroupHelptextSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* text),        \
      (dialog, component, text))                                                                                       \
    X(ProUIInputpanelInputtypeSet, NONE, BASE, (const char* dialog, const char* component, int type),                  \
      (dialog, component, type))                                                                                       \
    X(ProUIInputpanelMaxlenSet, NONE, BASE, (const char* dialog, const char* component, int length),                   \
      (dialog, component, length))                                                                                     \
    X(ProUIInputpanelValueSet, NONE, BASE, (const char* dialog, const char* component, const wchar_t* value),          \
      (dialog, component, value))                                                                                      \
    /* value: a host string, given back with ProWstringFree */                                                         \
    X(ProUIInputpanelWidestringGet, NONE, BASE, (const char* dialog, const char* component, wchar_t** value),          \
      (dialog, component, value))
