// The page's script: the program's core (WebAssembly, in quorvel-core.js) offered to this page,
// to other pages and to tests as window.quorvel. Nothing leaves the browser.
//   await quorvel.ready;
//   quorvel.summary(text)            -> {summary, messages, stopped, error}
//   quorvel.svg(text, options)       -> {svg, messages, stopped, error, familyMessages, treeError}
//     options: zoom (percent), legend, strand, fitNames, exonColor and intronColor ("#rrggbb"),
//     phaseDigits (true unless false), style ("colour-blind"), exonNumbers ("cds", "all"),
//     align ("row", "start", "stop", "genome"), colors (a colours file's text);
//     a gene-family figure: tree (a Newick text, or {text, name}), features (an array of
//     texts or {text, name, format}: format "hmmer", "interproscan", "meme" or "tsv", else
//     told from the text), featureCoords ("aa", "cds", "genome"), maxEvalue, idMap
//     ({text, name}), cladogram, support: as `quorvel draw` --tree, --features, ...
//   quorvel.parse(text)              -> {genes, messages, stopped, error}
//   quorvel.importAnnotation(bytes, options) -> Promise of {records, report, closing, error}
//   quorvel.hover(x, y)              -> {tip, status, box} over the last figure, or {}
(function () {
  "use strict";

  let core = null;
  const ready = createQuorvelCore().then((module) => {
    core = module;
    api.loaded = true;
    return api;
  });

  function need() {
    if (!core) throw new Error("quorvel is not loaded yet: await quorvel.ready");
    return core;
  }

  function isGzip(bytes) {
    return bytes.length > 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;
  }

  // gzip through the browser's own DecompressionStream, so the core needs no zlib here.
  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function textOf(input) {
    if (typeof input === "string") return input;
    let bytes = input instanceof Uint8Array ? input : new Uint8Array(await new Response(input).arrayBuffer());
    if (isGzip(bytes)) bytes = await gunzip(bytes);
    return new TextDecoder("utf-8").decode(bytes);
  }

  const api = {
    ready,
    loaded: false,
    parse(text) {
      return JSON.parse(need().parseJson(text));
    },
    summary(text) {
      return JSON.parse(need().summaryJson(text));
    },
    svg(text, options = {}) {
      return JSON.parse(need().svgJson(text, options));
    },
    hover(x, y) {
      return JSON.parse(need().hoverJson(Math.floor(x), Math.floor(y)));
    },
    // bytes: a string, a Uint8Array, an ArrayBuffer or a Blob (a dropped File); gzip is read.
    async importAnnotation(bytes, options = {}) {
      const text = await textOf(bytes);
      const genes = Array.isArray(options.genes) ? options.genes.join("\n") : options.genes || "";
      return JSON.parse(need().importJson(text, genes, options.transcripts || "longest", options.format || ""));
    },
    textOf,
  };
  window.quorvel = api;
})();
