// The page's controls on window.quorvel: parse, draw, hover, import and downloads.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const EXAMPLE = ">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n>geneC\n500..860\n";
  let annotation = null; // the dropped annotation file's bytes, until imported
  let tree = null; // {text, name}: the Newick tree the rows follow
  let features = []; // [{text, name}]: the feature files drawn over the exons
  const urls = [];

  function showMessages(messages, extra = []) {
    const list = $("messages");
    list.replaceChildren();
    for (const m of [...messages, ...extra]) {
      const item = document.createElement("li");
      if (m.info) item.className = "info";
      // The parser's own messages name their line already ("... in Ln 4 At ...").
      item.textContent = !m.line || m.text.includes(`Ln ${m.line}`) ? m.text : `Ln ${m.line}: ${m.text}`;
      if (m.line) {
        item.dataset.line = m.line;
        item.tabIndex = 0;
        item.title = "Select this line";
        item.addEventListener("click", () => selectLine(m.line));
      }
      list.append(item);
    }
  }

  function selectLine(line) {
    const area = $("records");
    const lines = area.value.split("\n");
    let start = 0;
    for (let i = 0; i < line - 1 && i < lines.length; ++i) start += lines[i].length + 1;
    area.focus();
    area.setSelectionRange(start, start + (lines[line - 1] || "").length);
  }

  function offer(link, text, type) {
    while (urls.length > 4) URL.revokeObjectURL(urls.shift());
    const url = URL.createObjectURL(new Blob([text], { type }));
    urls.push(url);
    link.href = url;
    link.hidden = false;
  }

  function draw() {
    const text = $("records").value;
    const options = {
      zoom: Number($("zoom").value) || 100,
      legend: $("legend").checked,
      strand: $("strand").checked,
      fitNames: $("fit-names").checked,
      exonColor: $("exon-color").value,
      intronColor: $("intron-color").value,
      phaseDigits: $("phase-digits").checked,
      tree,
      features,
      featureCoords: $("feature-coords").value,
      maxEvalue: $("max-evalue").value === "" ? null : Number($("max-evalue").value),
      cladogram: $("cladogram").checked,
      support: $("support").checked,
    };
    const drawn = quorvel.svg(text, options);
    // The tree and feature files' findings name their file (and line) as the command line does.
    const family = (drawn.familyMessages || []).map((m) => ({
      line: 0,
      text: `${m.file}${m.line ? ":" + m.line : ""}: ${m.text}`,
    }));
    if (drawn.treeError) family.push({ line: 0, text: drawn.treeError });
    showMessages(drawn.messages, family);
    $("diagram").innerHTML = drawn.svg || "";
    $("download-svg").hidden = !drawn.svg;
    $("download-summary").hidden = true;
    if (drawn.svg) {
      offer($("download-svg"), drawn.svg, "image/svg+xml");
      const summary = quorvel.summary(text);
      if (summary.summary) offer($("download-summary"), summary.summary, "text/plain");
    }
    $("status").textContent = drawn.stopped
      ? drawn.error
      : drawn.treeError || (drawn.svg ? "Ready" : "No genes to draw");
  }

  function hover(event) {
    const svg = $("diagram").querySelector("svg");
    const tip = $("tip");
    if (!svg) return;
    const box = svg.getBoundingClientRect();
    const hit = quorvel.hover(event.clientX - box.left, event.clientY - box.top);
    // A feature over an exon names itself with its amino acids, on its gene's row.
    const feature = event.target.closest && event.target.closest("rect.feature");
    if (feature) {
      const name = `${feature.dataset.name}, aa ${feature.dataset.aaStart}-${feature.dataset.aaEnd}`;
      const gene = hit.status ? hit.status.split(" : ")[0] : (feature.closest("g.gene") || {}).id;
      hit.tip = name;
      hit.status = gene ? `${gene} : ${name}` : name;
    }
    if (hit.status) {
      tip.textContent = hit.tip;
      tip.style.left = `${event.pageX + 5}px`;
      tip.style.top = `${event.pageY + 25}px`;
      tip.hidden = false;
      $("status").textContent = hit.status;
    } else {
      tip.hidden = true;
      $("status").textContent = "Ready";
    }
  }

  function looksLikeRecords(text) {
    return /^\s*>/.test(text);
  }

  // What a dropped file is, from its first characters: a Newick tree, a feature file (HMMER's
  // domain table, InterProScan TSV, MEME XML, or name start end label), or else records or an
  // annotation file.
  function kindOf(text) {
    const head = text.slice(0, 4096);
    const trimmed = text.trim();
    if (/^\s*[(\[]/.test(head) && trimmed.endsWith(";")) return "tree";
    if (/<MEME[\s>]/.test(head) || /^#.*target name/m.test(head)) return "features";
    const first = head.split(/\r?\n/).find((line) => line && !line.startsWith("#")) || "";
    const fields = first.split("\t");
    const number = (f) => /^\d+$/.test(f);
    if (fields.length >= 11 && fields.length <= 15 && number(fields[2]) && number(fields[6]) && number(fields[7])) return "features";
    if ((fields.length === 4 || fields.length === 5) && number(fields[1]) && number(fields[2])) return "features";
    return looksLikeRecords(text) ? "records" : "annotation";
  }

  function showFamilyFiles() {
    $("tree-name").textContent = tree ? tree.name : "";
    $("feature-names").textContent = features.map((f) => f.name).join(", ");
  }

  async function pickTree(file) {
    tree = { text: await quorvel.textOf(file), name: file.name || "tree" };
    showFamilyFiles();
  }

  async function addFeatures(file) {
    const name = file.name || "features";
    features = features.filter((f) => f.name !== name);
    features.push({ text: await quorvel.textOf(file), name });
    showFamilyFiles();
  }

  // Several files may be dropped at once: records (or an annotation file), a tree, features.
  async function openAll(files) {
    let records = null;
    for (const file of files) {
      const text = await quorvel.textOf(file);
      const kind = kindOf(text);
      if (kind === "tree") await pickTree(file);
      else if (kind === "features") await addFeatures(file);
      else records = file;
    }
    if (records) await open(records);
    else if ($("records").value.trim()) draw();
  }

  async function open(file) {
    const text = await quorvel.textOf(file);
    if (looksLikeRecords(text)) {
      annotation = null;
      $("import").hidden = true;
      $("records").value = text;
      draw();
      return;
    }
    annotation = text;
    $("import-name").textContent = file.name || "";
    $("import").hidden = false;
    $("status").textContent = "Pick the genes, then Import";
  }

  async function doImport() {
    if (annotation === null) return;
    const transcripts = document.querySelector('input[name="transcripts"]:checked').value;
    const imported = await quorvel.importAnnotation(annotation, { genes: $("genes").value, transcripts });
    if (imported.error) {
      showMessages([{ line: 0, text: imported.error }]);
      return;
    }
    $("records").value = imported.records;
    $("import").hidden = true;
    draw();
    showMessages(quorvel.parse(imported.records).messages, [
      ...imported.report.map((r) => ({ line: 0, text: r.text })),
      { line: 0, text: imported.closing, info: true },
    ]);
  }

  quorvel.ready.then(() => {
    $("loading").hidden = true;
    $("parse").addEventListener("click", draw);
    $("example").addEventListener("click", () => {
      $("records").value = EXAMPLE;
      draw();
    });
    for (const id of ["zoom", "legend", "strand", "fit-names", "exon-color", "intron-color", "phase-digits"]) $(id).addEventListener("change", draw);
    $("file").addEventListener("change", (e) => e.target.files[0] && open(e.target.files[0]));
    $("tree-file").addEventListener("change", async (e) => {
      if (!e.target.files[0]) return;
      await pickTree(e.target.files[0]);
      if ($("records").value.trim()) draw();
    });
    $("feature-files").addEventListener("change", async (e) => {
      for (const file of e.target.files) await addFeatures(file);
      if ($("records").value.trim()) draw();
    });
    $("clear-family").addEventListener("click", () => {
      tree = null;
      features = [];
      $("tree-file").value = $("feature-files").value = "";
      showFamilyFiles();
      if ($("records").value.trim()) draw();
    });
    for (const id of ["feature-coords", "max-evalue", "cladogram", "support"]) $(id).addEventListener("change", draw);
    $("do-import").addEventListener("click", doImport);
    $("diagram").addEventListener("mousemove", hover);
    $("diagram").addEventListener("mouseleave", () => ($("tip").hidden = true));
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      if (e.dataTransfer.files.length) openAll([...e.dataTransfer.files]);
    });
    document.addEventListener("keydown", (e) => {
      if ((e.ctrlKey || e.metaKey) && (e.key === "r" || e.key === "Enter")) {
        e.preventDefault();
        draw();
      }
    });
  });
})();
