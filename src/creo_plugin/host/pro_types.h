// Types, records, constants and callback types of the plug-in's toolkit layer.
// This is our own layer over the host: the host kit (host_kit.cpp) forwards
// every Pro* function to the host function "Pro*_v" that the running host
// offers. Records that the plug-in reads member by member are spelled out;
// everything else is an opaque handle whose inner layout is the host's.
#pragma once

#include <cstddef>
#include <cwchar>

// ---------------------------------------------------------------------------
// Status codes
// ---------------------------------------------------------------------------
typedef int ProError;

enum : ProError {
    PRO_TK_NO_ERROR = 0,        // success
    PRO_TK_GENERAL_ERROR = -1,  // any failure; also: the host lacks the function
    PRO_TK_USER_ABORT = -3,     // the user cancelled a file dialog, a selection or a choice
    PRO_TK_CONTINUE = -7,       // a visit filter's answer: skip this item
    PRO_TK_NOT_AVAILABLE = -11  // a newer function the running host does not offer
};

typedef int ProBoolean;
enum : ProBoolean { PRO_B_FALSE = 0, PRO_B_TRUE = 1 };

typedef void* ProAppData;

// ---------------------------------------------------------------------------
// Fixed wide text fields (terminator included)
// ---------------------------------------------------------------------------
enum : int {
    PRO_NAME_SIZE = 32,  // model names, unit names
    PRO_LINE_SIZE = 81,  // message texts, view names
    PRO_PATH_SIZE = 260  // file paths, appearance names and labels
};
typedef wchar_t ProName[PRO_NAME_SIZE];
typedef wchar_t ProLine[PRO_LINE_SIZE];
typedef wchar_t ProPath[PRO_PATH_SIZE];

// ---------------------------------------------------------------------------
// Geometry values
// ---------------------------------------------------------------------------
typedef double ProMatrix[4][4];  // row-major, points as row vectors, translation in row 3
typedef double Pro3dPnt[3];
typedef double ProVector[3];
typedef double ProUvParam[2];
typedef int ProTriangle[3];

// ---------------------------------------------------------------------------
// Host arrays: allocated by the host, length by ProArraySizeGet, released by
// ProArrayFree (which takes the address of the array and nulls it).
// ---------------------------------------------------------------------------
typedef void* ProArray;

// ---------------------------------------------------------------------------
// Opaque handles (the host decides what they point to)
// ---------------------------------------------------------------------------
typedef struct ProApplicationOpaque* ProAppId;  // the host's id of this application
typedef struct ProMdlOpaque* ProMdl;
typedef ProMdl ProSolid;
typedef struct ProVerstampOpaque* ProVerstamp;
typedef struct ProViewOpaque* ProView;
typedef struct ProSelectionOpaque* ProSelection;
typedef struct ProSurfaceOpaque* ProSurface;
typedef struct ProQuiltOpaque* ProQuilt;
typedef struct ProContourOpaque* ProContour;
typedef struct ProEdgeOpaque* ProEdge;
typedef struct ProFacetSetOpaque* ProFacetSet;
typedef struct ProFacetOpaque* ProFacet;
typedef struct ProFacetVertexOpaque* ProFacetVertex;
typedef struct ProTessellationOpaque* ProTessellation;
typedef struct ProSurfaceTessellationInputOpaque* ProSurfaceTessellationInput;
typedef struct ProSimprepdataOpaque ProSimprepdata;  // used through pointers
typedef struct ProIntfDataOpaque ProIntfData;        // used through pointers
typedef struct ProEdgedataOpaque ProEdgedata;        // interface edge record
typedef struct ProSurfacedataOpaque ProSurfacedata;  // interface / model surface data
typedef struct ProSurfaceshapedataOpaque ProSurfaceshapedata;
typedef struct ProCurvedataOpaque ProCurvedata;

// ---------------------------------------------------------------------------
// Models and modes
// ---------------------------------------------------------------------------
enum : int {
    PRO_MDL_ASSEMBLY = 1,  // ProMdlTypeGet
    PRO_MDL_PART = 2
};

enum : int {
    PRO_MODE_PART = 1,  // ProModeCurrentGet: the part modes 1 and 2 ...
    PRO_MODE_SHEET_PART = 2,
    PRO_MODE_ASSEMBLY = 5  // ... and the assembly mode
};

enum : int { PRO_UNITTYPE_LENGTH = 0 };

// The model's principal unit system, as ProMdlPrincipalunitsystemGet gives it.
struct ProUnitsystem {
    ProMdl owner;
    ProName name;
};

// One unit of a unit system (ProUnitsystemUnitGet); `name` is e.g. L"mm".
struct ProUnititem {
    ProMdl owner;
    ProName name;
};

// ---------------------------------------------------------------------------
// Model items: features, geometry items, layers
// ---------------------------------------------------------------------------
struct ProModelitem {
    ProMdl owner;
    int id;
    int type;
};
typedef ProModelitem ProFeature;
typedef ProModelitem ProGeomitem;
typedef ProModelitem ProLayer;

enum : int {
    PRO_FEAT_COMPONENT = 1000,  // ProFeatureTypeGet
    PRO_FEAT_THREAD = 1070
};
enum : int { PRO_FEAT_ACTIVE = 0 };  // ProFeatureStatusGet: the only status that is exported

// Layer items (ProLayerItemInit): a feature or a quilt of a model.
enum : int { PRO_LAYER_ITEM_FEATURE = 3, PRO_LAYER_ITEM_QUILT = 57 };
struct ProLayerItem {
    ProMdl owner;
    int id;
    int type;
};

// ---------------------------------------------------------------------------
// Assembly component paths
// ---------------------------------------------------------------------------
enum : int { PRO_COMPONENT_PATH_MAX_DEPTH = 25 };

// The host's component path record, passed to and received from the host
// unchanged and copied whole as a value.
struct ComponentPath {
    ProMdl owner;                           // the top model the path starts from
    int ids[PRO_COMPONENT_PATH_MAX_DEPTH];  // component feature ids, top down
    int count;                              // ids in use; 0 names the top model itself
};

// ---------------------------------------------------------------------------
// Simplified representations
// ---------------------------------------------------------------------------
struct ProSimprep {
    ProMdl owner;
    int id;  // -1: the host's master representation
};

enum : int {
    PRO_SIMPREP_ACTION_REVERSE = 1,  // inverts the level's default
    PRO_SIMPREP_ACTION_INCLUDE = 2,
    PRO_SIMPREP_ACTION_EXCLUDE = 3
};

// The action record of a simplified-representation item; copied whole.
struct ProSimprepAction {
    int actionType;
    int parameters[3];  // host data the plug-in does not read
};

// One item of a representation, as ProSimprepdataitemsVisit passes it.
struct ProSimprepitem {
    int pathIds[PRO_COMPONENT_PATH_MAX_DEPTH];
    int pathCount;  // -1: the item names no component
    ProSimprepAction action;
};

// ---------------------------------------------------------------------------
// Appearances and textures
// ---------------------------------------------------------------------------
struct ProSurfaceAppearanceProps {
    double diffuse;      // diffuse coefficient
    double colorRgb[3];  // red, green, blue, 0 to 1
    ProPath name;        // empty when the item has no appearance of its own
    ProPath label;
};

struct ProSurfaceTextureProps {
    char colorTextureFile[PRO_PATH_SIZE];  // file name of the colour texture, 8-bit
};

// ---------------------------------------------------------------------------
// Interface data (boundary representation of a part)
// ---------------------------------------------------------------------------
// Conversion options for ProPartToProIntfData; the meaning of the words is the host's.
struct ProIntfDataOptions {
    unsigned int flags;
    int parameter1;
    int parameter2;
};

// An interface quilt: a host array of its interface surface records (entries may be null).
struct ProQuiltdata {
    int id;
    ProSurfacedata** surfaces;
};

// A contour of a surface: its traversal and a host array of its edge ids.
// The array belongs to the surface data it came from.
struct ProContourdata {
    int traversal;
    int* edgeIds;
};

// A model item's geometry record (ProSurfaceDataGet), released with ProGeomitemdataFree.
struct ProGeomitemdata {
    int itemType;
    ProSurfacedata* surfaceData;
};

enum : int { PRO_CURVE_TYPE_NONE = 0, PRO_CURVE_TYPE_BSPLINE = 19 };  // ProCurvedataTypeGet

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------
typedef int ProCmdId;  // 0 is never a valid id
typedef int ProCmdAccessMode;
typedef int ProCmdAccessState;
enum : ProCmdAccessState { PRO_CMD_ACCESS_UNAVAILABLE = 0, PRO_CMD_ACCESS_AVAILABLE = 3 };

// A command's action: the host's id of the command and the data the host
// passes with the pick (the plug-in ignores both); returns 0.
typedef int (*ProCmdAction)(ProCmdId command, ProAppData hostData);
typedef ProCmdAccessState (*ProCmdAccessFn)(ProCmdAccessMode mode);

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------
// Grid placement of a dialog component.
struct ProUIGridopts {
    int row;
    int column;
    int horzCells;  // columns spanned
    int vertCells;  // rows spanned
    int attachTop;
    int attachBottom;
    int attachLeft;
    int attachRight;
    int horzResize;
    int vertResize;
    int topOffset;
    int bottomOffset;
    int leftOffset;
    int rightOffset;
};

// Dialog action: dialog name, component name, the data given with the action.
typedef void (*ProUIAction)(char* dialog, char* component, ProAppData data);

// ---------------------------------------------------------------------------
// Visit callbacks. Filters answer 0 to visit an item or PRO_TK_CONTINUE to
// skip it; actions receive the filter's answer and return 0 to go on.
// ---------------------------------------------------------------------------
typedef ProError (*ProFeatureVisitAction)(ProFeature* feature, ProError status, ProAppData data);
typedef ProError (*ProFeatureFilterAction)(ProFeature* feature, ProAppData data);
typedef ProError (*ProSimprepVisitAction)(ProSimprep* simprep, ProError status, ProAppData data);
typedef ProError (*ProSimprepFilterAction)(ProSimprep* simprep, ProAppData data);
typedef ProError (*ProSimprepitemVisitAction)(ProSimprepitem* item, ProError status, ProAppData data);
typedef ProError (*ProSimprepitemFilterAction)(ProSimprepitem* item, ProAppData data);
typedef ProError (*ProSurfaceVisitAction)(ProSurface surface, ProError status, ProAppData data);
typedef ProError (*ProSurfaceFilterAction)(ProSurface surface, ProAppData data);
typedef ProError (*ProQuiltVisitAction)(ProQuilt quilt, ProError status, ProAppData data);
typedef ProError (*ProQuiltFilterAction)(ProQuilt quilt, ProAppData data);
typedef ProError (*ProFacetsetVisitAction)(ProFacetSet facetSet, ProError status, ProAppData data);
typedef ProError (*ProFacetsetFilterAction)(ProFacetSet facetSet, ProAppData data);
typedef ProError (*ProFacetVisitAction)(ProFacet facet, ProError status, ProAppData data);
typedef ProError (*ProFacetFilterAction)(ProFacet facet, ProAppData data);
typedef ProError (*ProContourVisitAction)(ProContour contour, ProError status, ProAppData data);
typedef ProError (*ProContourFilterAction)(ProContour contour, ProAppData data);
typedef ProError (*ProEdgeVisitAction)(ProEdge edge, ProError status, ProAppData data);
typedef ProError (*ProEdgeFilterAction)(ProEdge edge, ProAppData data);

// Projection function for ProSurfacetessellationinputUvprojectionSet (the plug-in passes none).
typedef ProError (*ProUvProjectionFunction)(ProSurface surface, ProUvParam uv, ProUvParam projected, ProAppData data);
